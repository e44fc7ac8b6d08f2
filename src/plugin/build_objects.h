#pragma once

namespace rs {

// Start-up steps 10 to 14: the locations, the towns, the station, the rewards and the manager,
// in that order.
void createActivityObjects();

} // namespace rs
