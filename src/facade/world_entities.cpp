// Names, randomness, weapons, peds, objects, speech and animations.
#include "facade/world.h"

#include "core/log_file.h"
#include "core/named_timer.h"
#include "facade/wait_limit.h"
#include "host/ops/animation.h"
#include "host/ops/entities.h"
#include "host/ops/math.h"
#include "host/ops/models.h"
#include "host/ops/peds.h"
#include "host/ops/speech.h"

#include <string>

namespace rs {

namespace {

constexpr std::uint32_t unarmed = 0xA2719263;

bool modelLoaded(std::uint32_t model) {
    return ops::isModelLoaded(model);
}

void requestModel(std::uint32_t model) {
    ops::requestModel(model, 0);
}

constexpr std::int32_t modelLimitMs = 5000;
constexpr std::int32_t dictionaryLimitYields = 80; // of 25 ms: the stopwatch's two seconds at most

// False when the model did not load within the limit (logged). A frame is longer than 4 ms, so
// the count of yields ends the wait only when the host's clock has stopped.
bool waitForModel(std::uint32_t model) {
    WaitLimit limit(modelLimitMs, modelLimitMs / 4);
    while (!modelLoaded(model)) {
        if (limit.reached()) {
            LogFile::write("failed to load model: " + std::to_string(static_cast<std::int32_t>(model)));
            return false;
        }
        scriptWait(0);
    }
    return true;
}

bool dictionaryLoaded(const char* dictionary) {
    return ops::isClipDictionaryLoaded(dictionary);
}

void requestDictionary(const char* dictionary) {
    ops::requestClipDictionary(dictionary);
}

} // namespace

std::uint32_t hashName(const char* name) {
    return ops::nameHash(name);
}

std::int32_t randomInt(std::int32_t low, std::int32_t high) {
    return ops::randomIntBetween(low, high);
}

std::uint32_t currentWeapon(std::int32_t ped, std::int32_t extra) {
    // The host leaves the value alone when it cannot read the ped's weapon: count that as empty hands.
    std::uint32_t weapon = unarmed;
    ops::readHeldWeapon(ped, &weapon, 0, extra, 0);
    return weapon;
}

std::int32_t spawnPed(const char* modelName, const Position& p) {
    const std::uint32_t model = hashName(modelName);
    requestModel(model);
    if (!waitForModel(model)) return 0;
    const std::int32_t ped = ops::createPedAt(model, p, 0.0f, 0, 0, 0, 0);
    if (ped == 0) return 0;
    ops::setPedSetting(ped, 130, 0);
    ops::finishPedSetUp(ped, 1);
    return ped;
}

std::int32_t createObject(std::uint32_t model, const Position& p, float heading, bool flagA, bool visible) {
    if (!modelLoaded(model)) requestModel(model);
    if (!waitForModel(model)) return 0;
    const std::int32_t object = ops::createObjectAt(model, p, 0, 0, flagA ? 0 : 1, 0, 0);
    if (object == 0) return 0;
    ops::setEntityHeading(object, heading);
    ops::setObjectSetting(object, flagA ? 1 : 0);
    ops::setEntityVisible(object, visible ? 1 : 0);
    if (!flagA) ops::setObjectExtraSetting(object, 0);
    return object;
}

void giveWeapon(std::int32_t ped, std::uint32_t weapon, std::int32_t ammunition, bool equip) {
    if (!ops::pedHasWeapon(ped, weapon, 0, 0)) ops::giveWeaponToPed(ped, weapon, ammunition, 0, 0);
    if (equip) ops::putWeaponInHand(ped, weapon, 1, 0, 0, 0);
}

void speakLine(std::int32_t ped, const char* line, const char* voice) {
    if (ops::isPedSpeaking(ped)) return;
    // The game reads eight 64-bit slots; seven are filled and the eighth stays zero. Integers
    // fill the low half of their slot, the high half stays zero.
    std::uint64_t block[8] = {};
    block[0] = reinterpret_cast<std::uintptr_t>(line);
    block[1] = reinterpret_cast<std::uintptr_t>(voice);
    block[2] = 1;
    block[3] = 0x67F3AB43;
    block[4] = static_cast<std::uint32_t>(ped);
    block[5] = 1;
    block[6] = 1;
    ops::speakLineWith(ped, block);
}

void playAnimation(std::int32_t ped, const char* clip, const char* dictionary, std::int32_t duration,
                   float blendIn, float blendOut, std::int32_t flags) {
    if (!ops::clipDictionaryExists(dictionary)) {
        LogFile::write(std::string("anim dict does not exist: ") + (dictionary ? dictionary : ""));
        return;
    }
    if (!dictionaryLoaded(dictionary)) requestDictionary(dictionary);
    Stopwatch stopwatch;
    stopwatch.start();
    // A calendar set back while waiting would hold the stopwatch below its second: the yields end
    // it then.
    for (std::int32_t yields = 0;; ++yields) {
        if (dictionaryLoaded(dictionary)) break;
        const double elapsed = stopwatch.elapsed();
        if (elapsed > 1.0 || elapsed < 0.0 || yields >= dictionaryLimitYields) break;
        requestDictionary(dictionary);
        scriptWait(25);
    }
    ops::playClip(ped, dictionary, clip, blendIn, blendOut, duration, flags, 0.0f, 0, 0, 0, 0, 0);
}

} // namespace rs
