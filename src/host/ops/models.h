// Model assets.
#pragma once

#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// (model, 0).
inline constexpr host::Operation<void(std::uint32_t model, std::int32_t a)> requestModel{0xFA28FE3A6246FC30};
// Also false when the host call yields no result slots, so false alone doesn't prove the model
// absent.
inline constexpr host::Operation<bool(std::uint32_t model)> isModelLoaded{0x1283B8B89DD5D1B6};

} // namespace rs::ops
