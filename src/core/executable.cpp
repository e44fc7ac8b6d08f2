/*
 * Keeps named integers in a vector searched from the front, where an unknown name reads as 0. A
 * write that differs from the value read before ends in the virtual onStateChanged.
 */
#include "core/executable.h"

namespace rs {

void Executable::onStateChanged(std::string_view, std::int32_t) {}

const Executable::State* Executable::find(std::string_view name) const {
    for (const State& s : states_)
        if (s.first.size() == name.size() && s.first == name) return &s;
    return nullptr;
}

std::int32_t Executable::getState(std::string_view name) const {
    const State* s = find(name);
    return s == nullptr ? 0 : s->second;
}

void Executable::setState(std::string_view name, std::int32_t value) {
    std::int32_t old = 0;
    if (const State* s = find(name)) {
        State& state = states_[static_cast<std::size_t>(s - states_.data())];
        old = state.second;
        state.second = value;
    } else {
        states_.emplace_back(std::string(name), value);
    }
    // Called after the store, so an override that calls getState sees the new value. Storing 0
    // under a new name adds an entry but calls nothing.
    if (value != old) onStateChanged(name, value);
}

} // namespace rs
