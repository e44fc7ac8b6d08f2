// The driver calls that place one host fault exactly (sim/faults.h), for scenarios and runner.exe:
// the next opportunities of a fault, and an entity or the station's prop set the game removes.
#pragma once

#include "sim/hook_driver.h"

#include <cstdint>

// The next count opportunities of the fault of that name ("model never loads", "zero ped", ...,
// as sim/faults.h lists them) strike. 0 when there is no fault of that name.
SIM_DRIVER_API int simForceFault(const char* name, int count);

// The game removes an entity of the script's (a ped gone, not killed). 0 when there was none.
SIM_DRIVER_API int simRemoveEntity(std::int32_t handle);
// The game removes the standing station's pan, or its whole prop set. 0 when there was none.
SIM_DRIVER_API int simRemoveStationPan();
SIM_DRIVER_API int simRemoveStationPropset();
