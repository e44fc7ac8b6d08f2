#pragma once

#include "core/executable.h"

namespace rs {

class RillstoneManager : public Executable {
  public:
    void update() override {}
};

} // namespace rs
