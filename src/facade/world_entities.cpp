// Names, randomness, weapons, peds, objects, speech and animations.
#include "facade/world.h"

#include "core/log_file.h"
#include "core/named_timer.h"
#include "host/invoke.h"

#include <string>

namespace rs {

namespace {

constexpr std::uint32_t unarmed = 0xA2719263;

bool modelLoaded(std::uint32_t model) {
    return host::invoke<bool>(0x1283B8B89DD5D1B6, model);
}

void requestModel(std::uint32_t model) {
    host::invoke(0xFA28FE3A6246FC30, model, 0);
}

void waitForModel(std::uint32_t model) {
    while (!modelLoaded(model))
        scriptWait(0);
}

bool dictionaryLoaded(const char* dictionary) {
    return host::invoke<bool>(0x27FF6FE8009B40CA, dictionary);
}

void requestDictionary(const char* dictionary) {
    host::invoke(0xA862A2AD321F94B4, dictionary);
}

} // namespace

std::uint32_t hashName(const char* name) {
    return host::invoke<std::uint32_t>(0xFD340785ADF8CFB7, name);
}

std::int32_t randomInt(std::int32_t low, std::int32_t high) {
    return host::invoke<std::int32_t>(0xD53343AA4FB7DD28, low, high);
}

std::uint32_t currentWeapon(std::int32_t ped, std::int32_t extra) {
    // The host leaves the value alone when it cannot read the ped's weapon: count that as empty hands.
    std::uint32_t weapon = unarmed;
    host::invoke(0x3A87E44BB9A01D54, ped, &weapon, 0, extra, 0);
    return weapon;
}

std::int32_t spawnPed(const char* modelName, const Position& p) {
    const std::uint32_t model = hashName(modelName);
    requestModel(model);
    waitForModel(model);
    const std::int32_t ped = host::invoke<std::int32_t>(0xD49F9B0955C367DE, model, p, 0.0f, 0, 0, 0, 0);
    host::invoke(0x1913FE4CBF41C463, ped, 130, 0);
    host::invoke(0x283978A15512B2FE, ped, 1);
    return ped;
}

std::int32_t createObject(std::uint32_t model, const Position& p, float heading, bool flagA, bool visible) {
    if (!modelLoaded(model)) requestModel(model);
    waitForModel(model);
    const std::int32_t object =
        host::invoke<std::int32_t>(0x509D5878EB39E842, model, p, 0, 0, flagA ? 0 : 1, 0, 0);
    host::invoke(0xCF2B9C0645C4651B, object, heading);
    host::invoke(0x7D9EFB7AD6B19754, object, flagA ? 1 : 0);
    host::invoke(0x1794B4FCC84D812F, object, visible ? 1 : 0);
    if (!flagA) host::invoke(0x58A850EAEE20FAA3, object, 0);
    return object;
}

void giveWeapon(std::int32_t ped, std::uint32_t weapon, std::int32_t ammunition, bool equip) {
    if (!host::invoke<bool>(0x8DECB02F88F428BC, ped, weapon, 0, 0))
        host::invoke(0xB282DC6EBD803C75, ped, weapon, ammunition, 0, 0);
    if (equip) host::invoke(0xADF692B254977C0C, ped, weapon, 1, 0, 0, 0);
}

void speakLine(std::int32_t ped, const char* line, const char* voice) {
    if (host::invoke<bool>(0x729072355FA39EC9, ped)) return;
    // Seven 64-bit slots; integers fill the low half of theirs, the high half stays zero.
    std::uint64_t block[7] = {};
    block[0] = reinterpret_cast<std::uintptr_t>(line);
    block[1] = reinterpret_cast<std::uintptr_t>(voice);
    block[2] = 1;
    block[3] = 0x67F3AB43;
    block[4] = static_cast<std::uint32_t>(ped);
    block[5] = 1;
    block[6] = 1;
    host::invoke(0x8E04FEDD28D42462, ped, block);
}

void playAnimation(std::int32_t ped, const char* clip, const char* dictionary, std::int32_t duration,
                   float blendIn, float blendOut, std::int32_t flags) {
    if (!host::invoke<bool>(0x537F44CB0D7F150D, dictionary)) {
        LogFile::write(std::string("anim dict does not exist: ") + (dictionary ? dictionary : ""));
        return;
    }
    if (!dictionaryLoaded(dictionary)) requestDictionary(dictionary);
    Stopwatch stopwatch;
    stopwatch.start();
    for (;;) {
        if (dictionaryLoaded(dictionary)) break;
        if (stopwatch.elapsed() > 1.0) break;
        requestDictionary(dictionary);
        scriptWait(25);
    }
    host::invoke(0xEA47FE3719165B94, ped, dictionary, clip, blendIn, blendOut, duration, flags, 0.0f, 0, 0, 0,
                 0, 0);
}

} // namespace rs
