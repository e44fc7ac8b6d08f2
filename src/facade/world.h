// The plug-in's layer over the host for positions, entities, models, animations, prop sets
// and speech. Waiting and loading rules live here.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <string_view>

namespace rs {

// Position arithmetic.
Position makePosition(float x, float y, float z);
Position scalePosition(const Position& v, float s);
Position addPositions(const Position& a, const Position& b);
Position subtractPositions(const Position& a, const Position& b);
// max(v, lo) first, then min with hi: a NaN gives lo.
float clampFloat(float v, float lo, float hi);

// Queries.
std::uint32_t hashName(const char* name);
std::int32_t randomInt(std::int32_t low, std::int32_t high);
Position entityPosition(std::int32_t entity);
Position playerPosition();
float distanceBetweenEntities(std::int32_t a, std::int32_t b);
float distanceToPosition(std::int32_t entity, const Position& p);
float distanceBetweenPositions(const Position& a, const Position& b);
Position forwardDirection(std::int32_t entity);
Position rightDirection(std::int32_t entity);
Position groundPosition(const Position& p);
std::uint32_t currentWeapon(std::int32_t ped, std::int32_t extra);

// Actions. A ped or object is 0 when its model did not load within 5 s (logged) or the host
// made none; nothing is then set up.
std::int32_t spawnPed(const char* modelName, const Position& p);
std::int32_t createObject(std::uint32_t model, const Position& p, float heading, bool flagA, bool visible);
void giveWeapon(std::int32_t ped, std::uint32_t weapon, std::int32_t ammunition, bool equip);
void speakLine(std::int32_t ped, const char* line, const char* voice);
void playAnimation(std::int32_t ped, const char* clip, const char* dictionary, std::int32_t duration,
                   float blendIn, float blendOut, std::int32_t flags);
// 0 when the prop set did not load within 2000 ms.
std::int32_t spawnPropset(const Position& p, std::uint32_t propsetHash, float heading);
std::int32_t findPropsetEntity(std::int32_t propset, std::uint32_t model);

} // namespace rs
