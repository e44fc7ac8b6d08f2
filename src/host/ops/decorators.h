// Integer decorators: named values the host keeps on an entity.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// Type 3: integer.
inline constexpr host::Operation<void(const char* name, std::int32_t type)> registerDecorator{
    0x0B253D644E3C36B3};
inline constexpr host::Operation<std::int32_t(std::int32_t entity, const char* name)> readIntDecorator{
    0x44DB62727762FD9B};
// False when the game refused the write (it then keeps nothing).
inline constexpr host::Operation<bool(std::int32_t entity, const char* name, std::int32_t value)>
    writeIntDecorator{0xE88F4D7F52A6090F};

} // namespace rs::ops
