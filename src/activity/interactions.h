#pragma once

#include "core/executable.h"

#include <vector>

namespace rs {

// The manager's ordered list of interactions, each stepped once per frame in insertion order.
// It does not own them.
class Interactions : public Executable {
  public:
    void push(Executable* executable) { entries_.push_back(executable); }
    void update() override {
        for (Executable* e : entries_)
            e->update();
    }
    std::size_t size() const { return entries_.size(); }

  private:
    std::vector<Executable*> entries_;
};

} // namespace rs
