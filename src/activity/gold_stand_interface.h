#pragma once

namespace rs {

class GoldStandInterface {};

} // namespace rs
