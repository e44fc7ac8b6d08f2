// A control that two interactions' prompts offer at the same time (the bucket's and the pan's
// pick-up, both on "INPUT_CONTEXT_X"): the host completes both prompts on one press, so one
// press must go to one of them. The first interaction to act on a press in a manager update
// takes it; the others see it taken.
#pragma once

namespace rs {

class SharedControl {
  public:
    // The manager calls this at the start of each of its updates.
    void beginUpdate() { taken_ = false; }
    // True for the first taker in this update.
    bool take() {
        if (taken_) return false;
        taken_ = true;
        return true;
    }
    bool taken() const { return taken_; }

  private:
    bool taken_ = false;
};

// A completion acted on only when the shared control is free; with no shared control, as is.
inline bool takeCompletion(bool completed, SharedControl* control) {
    return completed && (control == nullptr || control->take());
}

} // namespace rs
