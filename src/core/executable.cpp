#include "core/executable.h"

namespace rs {

void Executable::onStateChanged(std::string_view, std::int32_t) {}

std::int32_t Executable::getState(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? 0 : it->second;
}

void Executable::setState(std::string_view name, std::int32_t value) {
    auto it = states_.find(name);
    const std::int32_t old = it == states_.end() ? 0 : it->second;
    if (it == states_.end())
        states_.emplace(std::string(name), value);
    else
        it->second = value;
    if (value != old) onStateChanged(name, value);
}

} // namespace rs
