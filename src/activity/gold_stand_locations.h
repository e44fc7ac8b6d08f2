#pragma once

namespace rs {

class GoldStandLocations {};

} // namespace rs
