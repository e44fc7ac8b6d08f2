#pragma once

namespace rs {

class RewardsGenerator {};

} // namespace rs
