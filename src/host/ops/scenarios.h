// Scenario points and the scenarios peds perform at them or in place.
#pragma once

#include "host/operation.h"
#include "host/position.h"

#include <cstdint>

namespace rs::ops {

// (scenario hash, position, heading, 0, 0, 0).
inline constexpr host::Operation<std::int32_t(std::uint32_t scenario, Position at, float heading,
                                              std::int32_t a, std::int32_t b, std::int32_t c)>
    createScenarioPoint{0x94B745CE41DB58A1};
inline constexpr host::Operation<void(std::int32_t point)> removeScenarioPoint{0x81948DFE4F5A0283};
inline constexpr host::Operation<bool(std::int32_t point)> scenarioPointExists{0x841475AC96E794D1};
// (point, 0) for the station's bucket blip, (point, 1) for the bucket's reach.
inline constexpr host::Operation<Position(std::int32_t point, std::int32_t a)> scenarioPointCoordinates{
    0xA8452DD321607029};
// A scenario blocking area from the point to the point 2.0 further on every axis, with 0 and 6;
// answers its handle (0: none). Only the script's own area is removed, by that handle: the game's
// removal of every area (0xD37401D78A929A49) would undo other scripts' areas too.
inline constexpr host::Operation<std::int32_t(Position from, Position to, std::int32_t a, std::int32_t b)>
    addScenarioBlockingArea{0x1B5C85C612E5256E};
inline constexpr host::Operation<bool(std::int32_t area)> scenarioBlockingAreaExists{0x91A5F9CBEBB9D936};
inline constexpr host::Operation<void(std::int32_t area, bool b)> removeScenarioBlockingArea{
    0x31D16B74C6E29D66};

// The ped uses the point (picks the bucket up or puts it down):
// (ped, point, 0, 1000, 1, 0, 0, 0, -1.0, 0).
inline constexpr host::Operation<void(std::int32_t ped, std::int32_t point, std::int32_t a,
                                      std::int32_t duration, std::int32_t b, std::int32_t c, std::int32_t d,
                                      std::int32_t e, float f, std::int32_t g)>
    useScenarioPoint{0xCCDAE6324B6A821C};
// Starts a scenario where the ped stands: (ped, scenario, 2000, 1, scenario, -1.0, 0).
inline constexpr host::Operation<void(std::int32_t ped, std::uint32_t scenario, std::int32_t duration,
                                      std::int32_t a, std::uint32_t sameScenario, float b, std::int32_t c)>
    startScenarioInPlace{0x524B54361229154F};
// The hash of the scenario the ped is in.
inline constexpr host::Operation<std::uint32_t(std::int32_t ped)> currentScenario{0x2D0571BB55879DA2};

} // namespace rs::ops
