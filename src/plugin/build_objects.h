#pragma once

namespace rs {

// Start-up's second half, once the data is loaded: the locations, the towns, the station, the
// rewards and the manager, in that order.
void createActivityObjects();

} // namespace rs
