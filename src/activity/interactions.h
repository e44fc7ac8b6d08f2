#pragma once

#include "core/executable.h"

#include <vector>

namespace rs {

// The manager's ordered list of interactions, each stepped once per frame in insertion order.
// It does not own them.
class Interactions : public Executable {
  public:
    void push(Executable* executable) { entries_.push_back(executable); }
    // By index: an entry may be pushed while an update waits inside another.
    void update() override {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            entries_[i]->update();
    }
    std::size_t size() const { return entries_.size(); }

  private:
    std::vector<Executable*> entries_;
};

} // namespace rs
