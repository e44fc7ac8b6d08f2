// Entities of any kind (peds, objects): existence, place, heading, visibility, attachment and
// release; objects made by the script.
#pragma once

#include "host/operation.h"
#include "host/position.h"

#include <cstdint>

namespace rs::ops {

inline constexpr host::Operation<bool(std::int32_t entity)> entityExists{0xD42BD6EB2E0F1677};
// (entity, 1, 0) for a ped's or object's place; (object, 0, 0) for a rest place read back.
inline constexpr host::Operation<Position(std::int32_t entity, std::int32_t a, std::int32_t b)>
    entityCoordinates{0xA86D5F069399F44D};
inline constexpr host::Operation<Position(std::int32_t entity)> entityForwardVector{0x2412D9C05BB09B97};
// Degrees about x, y and z in the three slots; order 2 at every call site.
inline constexpr host::Operation<Position(std::int32_t entity, std::int32_t order)> entityRotation{
    0xE09CAF86C32CB48F};
inline constexpr host::Operation<float(std::int32_t entity)> entityHeading{0xC230DD956E2F5507};
inline constexpr host::Operation<void(std::int32_t entity, float heading)> setEntityHeading{
    0xCF2B9C0645C4651B};
inline constexpr host::Operation<void(std::int32_t entity, std::int32_t visible)> setEntityVisible{
    0x1794B4FCC84D812F};
// Flags (1, 1, 1, 0) at every call site.
inline constexpr host::Operation<void(std::int32_t entity, Position to, std::int32_t a, std::int32_t b,
                                      std::int32_t c, std::int32_t d)>
    moveEntityTo{0x06843DA7060A026B};

inline constexpr host::Operation<bool(std::int32_t entity)> isEntityAttached{0xEE6AD63ABF59C0B7};
inline constexpr host::Operation<void(std::int32_t entity, std::int32_t a, std::int32_t b)> detachEntity{
    0x64CDE9D6BF8ECAD3};
// The object on a bone of the ped at an offset, turned by the rotation (degrees); the eight
// flags are (0, 1, 0, 0, 0, 0, 0, 0) for the pan in the player's hand.
inline constexpr host::Operation<void(std::int32_t object, std::int32_t ped, std::int32_t bone,
                                      Position offset, float rotationX, float rotationY, float rotationZ,
                                      std::int32_t f1, std::int32_t f2, std::int32_t f3, std::int32_t f4,
                                      std::int32_t f5, std::int32_t f6, std::int32_t f7, std::int32_t f8)>
    attachEntityToBone{0x6B9BBD38AB0796DF};

// The script lets go of the entity: the host may clean it up. (object, 0, 0).
inline constexpr host::Operation<void(std::int32_t entity, std::int32_t a, std::int32_t b)>
    releaseEntityFromScript{0xF66F820909453B8C};
// The host clears the handle it deletes.
inline constexpr host::Operation<void(std::int32_t* object)> deleteObject{0x4CD38C78BD19A497};

// Objects. The third flag is the inverse of the object setting that follows creation.
inline constexpr host::Operation<std::int32_t(std::uint32_t model, Position at, std::int32_t a,
                                              std::int32_t b, std::int32_t notSetting, std::int32_t c,
                                              std::int32_t d)>
    createObjectAt{0x509D5878EB39E842};
inline constexpr host::Operation<void(std::int32_t object, std::int32_t value)> setObjectSetting{
    0x7D9EFB7AD6B19754};
// Made with 0 after creating an object without the setting, with 1 on the placed pan.
inline constexpr host::Operation<void(std::int32_t object, std::int32_t value)> setObjectExtraSetting{
    0x58A850EAEE20FAA3};

} // namespace rs::ops
