#pragma once

namespace rs {

class WorldKnowledge {};

} // namespace rs
