#include "activity/bucket_interaction.h"

#include "activity/gold_stand_interface.h"
#include "activity/shared_control.h"
#include "activity/tutorials.h"
#include "core/log_file.h"
#include "core/process.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/world.h"
#include "host/name_hash.h"
#include "host/ops/entities.h"
#include "host/ops/peds.h"
#include "host/ops/player.h"
#include "host/ops/scenarios.h"
#include "host/ops/tasks.h"
#include "host/script_hook.h"

namespace rs {

namespace {

std::int32_t player() {
    return process().playerPed;
}

bool bucketInHand() {
    return currentWeapon(player(), 0) == BucketInteraction::bucketWeapon;
}

} // namespace

void BucketInteraction::relabelPrompts() {
    pickUpPrompt_.setLabel(langFile().getString("prompts.pick_up"));
    dropPrompt_.setLabel(langFile().getString("prompts.drop"));
    fillPrompt_.setLabel(langFile().getString("prompts.fill"));
    pourPrompt_.setLabel(langFile().getString("prompts.pour"));
}

BucketInteraction::BucketInteraction(GoldStandInterface* station, SharedControl* pickUpControl)
    : station_(station), pickUpControl_(pickUpControl),
      pickUpPrompt_(langFile().getString("prompts.pick_up"), hashName("INPUT_CONTEXT_X"), 2),
      dropPrompt_(langFile().getString("prompts.drop"), hashName("INPUT_CONTEXT_B"), 2),
      fillPrompt_(langFile().getString("prompts.fill"), hashName("INPUT_CONTEXT_ACTION"), 3),
      pourPrompt_(langFile().getString("prompts.pour"), hashName("INPUT_CONTEXT_ACTION"), 3) {
    for (Prompt* prompt : {&pickUpPrompt_, &dropPrompt_, &fillPrompt_, &pourPrompt_}) {
        prompt->hide();
        prompt->setGroup(promptGroup_);
    }
}

void BucketInteraction::update() {
    const bool active = station_->isActive();
    if (leftBucket_ != 0) letGoOfLeftBucket(active);
    // Gone, or replaced by another within a frame: what was under way there ends with it.
    const std::uint32_t serving = active ? station_->stationNumber() : 0;
    if (serving != stationNumber_) {
        endStationWork();
        stationNumber_ = serving;
    }
    if (!active) {
        hideAllPrompts();
        return;
    }
    switch (state_) {
    case WaitingForPickUp:
        waitForPickUp();
        break;
    case PickingUp:
        pickUp();
        break;
    case Carrying:
        carry();
        break;
    case Filling:
        fill();
        break;
    case StartPouring:
        startPouring();
        break;
    case Pouring:
        pour();
        break;
    case ResettingBucket:
        resetBucket();
        break;
    default:
        break;
    }
}

void BucketInteraction::waitForPickUp() {
    // A pick-up cut short by its station's going can still bring the bucket into the hand: it is
    // carried here, like a put-down that never came.
    if (leftBucket_ == 0 && bucketInHand()) {
        bucketObject_ = ops::objectInHand(player(), 0);
        state_ = Carrying;
        return;
    }
    dropPrompt_.hide();
    fillPrompt_.hide();
    pourPrompt_.hide();
    const std::int32_t point = station_->bucketPoint();
    if (point == 0 || !ops::scenarioPointExists(point)) {
        pickUpPrompt_.hide();
        station_->removeBucketBlip();
        return;
    }
    const Position at = ops::scenarioPointCoordinates(point, 1);
    if (distanceToPosition(player(), at) > reachDistance) {
        pickUpPrompt_.hide();
    } else {
        showGroupTitle();
        pickUpPrompt_.show();
        if (takeCompletion(pickUpPrompt_.isCompleted(), pickUpControl_)) {
            ops::useScenarioPoint(player(), point, 0, 1000, 1, 0, 0, 0, -1.0f, 0);
            pickUpTimer_.restart();
            state_ = PickingUp;
            return;
        }
    }
    if (station_->materialLevel() < 0.5f && station_->bucketLevel() < 0.5f) station_->addBucketBlip();
}

void BucketInteraction::pickUp() {
    station_->removeBucketBlip();
    if (bucketInHand()) {
        bucketObject_ = ops::objectInHand(player(), 0);
        state_ = Carrying;
        return;
    }
    // Interrupted (the player walked off, another task took over): offer the bucket again.
    if (pickUpTimer_.elapsedMs() > pickUpTimeoutMs) {
        LogFile::write("BucketInteraction: the bucket did not reach the hand, pick-up offered again");
        state_ = WaitingForPickUp;
    }
}

void BucketInteraction::carry() {
    station_->removeBucketBlip();
    pickUpPrompt_.hide();
    dropPrompt_.show();
    dropPrompt_.setEnabled(true);
    ops::setCarrySetting(player(), 1.4f);
    showGroupTitle();

    if (dropPrompt_.isCompleted()) {
        const Position at = playerPosition();
        const float heading = ops::entityHeading(player());
        const char* scenario = station_->bucketLevel() > 0.5f ? "WORLD_HUMAN_BUCKET_PUT_DOWN_FULL"
                                                              : "WORLD_HUMAN_BUCKET_PUT_DOWN_EMPTY";
        // A point of an earlier press still in use is removed first, or the host would keep it.
        if (putDownPoint_ != 0 && ops::scenarioPointExists(putDownPoint_))
            ops::removeScenarioPoint(putDownPoint_);
        putDownPoint_ = ops::createScenarioPoint(hashName(scenario), at, heading, 0, 0, 0);
        // Still carrying: the set-down below ends it once the bucket has left the hand.
        ops::useScenarioPoint(player(), putDownPoint_, 0, 1000, 1, 0, 0, 0, -1.0f, 0);
        return;
    }
    if (!bucketInHand()) {
        setDown();
        return;
    }
    const bool full = station_->bucketLevel() > 0.5f;
    if (!full && station_->materialLevel() == 0.0f && getState("fill_bucket_tutorial") == 0) {
        triggerTutorial("how_to_2", false);
        setState("fill_bucket_tutorial", 1);
    }
    if (offerWater(full)) return;
    offerCradle(full);
}

// True when the fill has begun.
bool BucketInteraction::offerWater(bool full) {
    const float depth = ops::pedNamedValue(player(), "WaterDepth");
    if (depth <= 0.0f) {
        // Out of the water: the depth tutorial's timer neither restarts nor stops.
        fillPrompt_.hide();
        return false;
    }
    fillPrompt_.show();
    const double measured = depth;
    const bool depthOk = measured >= minWaterDepth && measured <= maxWaterDepth;
    fillPrompt_.setEnabled(depthOk && !full);
    if (fillPrompt_.isCompleted()) {
        constexpr std::uint32_t fill = constantHash("WORLD_HUMAN_BUCKET_FILL");
        ops::startScenarioInPlace(player(), fill, 2000, 1, fill, -1.0f, 0);
        fillTimer_.restart();
        state_ = Filling;
        return true;
    }
    if (full && getState("bucket_is_full_tutorial") == 0) {
        triggerTutorial("bucket_is_full", false);
        setState("bucket_is_full_tutorial", 1);
    }
    NamedTimer& wrongDepth = NamedTimer::get("water_depth_tutorial");
    if (!depthOk && getState("water_depth_tutorial") == 0) {
        if (wrongDepth.elapsedMs() > waterDepthTutorialMs) {
            triggerTutorial("water_depth", true);
            setState("water_depth_tutorial", 1);
        }
    } else {
        wrongDepth.restart();
    }
    return false;
}

void BucketInteraction::offerCradle(bool full) {
    if (distanceBetweenEntities(player(), station_->cradle()) >= reachDistance) {
        dropPrompt_.setEnabled(true);
        pourPrompt_.hide();
        return;
    }
    dropPrompt_.setEnabled(false);
    if (!full) {
        // After a pour the bucket is empty: nothing to pour.
        pourPrompt_.hide();
        return;
    }
    pourPrompt_.show();
    pourPrompt_.setEnabled(true);
    if (pourPrompt_.isCompleted()) state_ = StartPouring;
}

// The bucket has left the hand: put down at the point made for it, or dropped some other way.
void BucketInteraction::setDown() {
    scriptWait(500);
    Position at = playerPosition();
    if (putDownPoint_ != 0 && ops::scenarioPointExists(putDownPoint_)) {
        ops::removeScenarioPoint(putDownPoint_);
        putDownPoint_ = 0;
    } else if (bucketObject_ != 0 && ops::entityExists(bucketObject_)) {
        at = groundPosition(ops::entityCoordinates(bucketObject_, 0, 0));
        ops::setEntityVisible(bucketObject_, 0);
        ops::releaseEntityFromScript(bucketObject_, 0, 0);
        ops::deleteObject(&bucketObject_);
        bucketObject_ = 0;
    }
    const float heading = ops::entityHeading(player());
    station_->placeBucket(at, heading);
    state_ = ResettingBucket;
}

void BucketInteraction::fill() {
    station_->removeBucketBlip();
    dropPrompt_.setEnabled(false);
    fillPrompt_.setEnabled(false);
    pourPrompt_.setEnabled(false);
    bool ended = ops::currentScenario(player()) != constantHash("WORLD_HUMAN_BUCKET_FILL");
    if (!ended && fillTimer_.elapsedMs() > fillTimeoutMs) {
        LogFile::write("BucketInteraction: the fill did not end in time, ended");
        ops::endCurrentActivity(player(), 1, 1);
        ended = true;
    }
    if (ended) {
        // Ended, interrupted or cut short, the bucket counts as full.
        setState("bucket_is_full_tutorial", 1);
        station_->setBucketLevel(1.0f);
        state_ = Carrying;
    }
}

void BucketInteraction::startPouring() {
    const std::int32_t stand = station_->cradle();
    const Position right = scalePosition(rightDirection(stand), 0.5f);
    const Position back = scalePosition(forwardDirection(stand), -0.3f);
    const Position target = addPositions(addPositions(entityPosition(stand), right), back);
    std::int32_t sequence = 0;
    ops::openTaskSequence(&sequence);
    const float heading = ops::entityHeading(stand) + 90.0f;
    ops::scenarioAtPosition(0, hashName("WORLD_HUMAN_BUCKET_POUR_LOW"), target, heading, 2000, 1, 0, 0, -1.0f,
                            0);
    ops::closeTaskSequence(sequence);
    ops::performTaskSequence(player(), sequence);
    // The player has a copy; the host's pool of sequences is small.
    ops::releaseTaskSequence(&sequence);
    pourTimer_.restart();
    scriptWait(500);
    state_ = Pouring;
}

void BucketInteraction::pour() {
    station_->removeBucketBlip();
    dropPrompt_.setEnabled(false);
    fillPrompt_.setEnabled(false);
    pourPrompt_.setEnabled(false);
    const bool ended = ops::taskSequenceProgress(player()) == -1;
    if (!ended && pourTimer_.elapsedMs() > pourTimeoutMs) {
        LogFile::write("BucketInteraction: the pour did not end in time, ended");
        ops::endCurrentActivity(player(), 1, 1);
    }
    if (ended || pourTimer_.elapsedMs() > pourTimeoutMs) {
        // Ended, interrupted or cut short, the cradle counts as loaded.
        station_->setBucketLevel(0.0f);
        station_->setMaterialLevel(1.0f);
        state_ = Carrying;
    }
}

void BucketInteraction::resetBucket() {
    station_->removeBucketBlip();
    dropPrompt_.hide();
    fillPrompt_.hide();
    pourPrompt_.hide();
    pickUpPrompt_.hide();
    setState("fill_bucket_tutorial", 0);
    setState("bucket_is_full_tutorial", 0);
    setState("water_depth_tutorial", 0);
    state_ = WaitingForPickUp;
}

// A carry goes on at the next station; a pick-up, fill, pour or put-down there does not: finished
// later, it would fill the next cradle without a pour or place its bucket where the old one lies.
void BucketInteraction::endStationWork() {
    switch (state_) {
    case PickingUp:
        state_ = WaitingForPickUp;
        break;
    case Filling:
        if (ops::currentScenario(player()) == hashName("WORLD_HUMAN_BUCKET_FILL"))
            ops::endCurrentActivity(player(), 1, 1);
        state_ = Carrying;
        break;
    case StartPouring:
        state_ = Carrying;
        break;
    case Pouring:
        if (ops::taskSequenceProgress(player()) != -1) ops::endCurrentActivity(player(), 1, 1);
        state_ = Carrying;
        break;
    default:
        break;
    }
    if (state_ == Carrying && (putDownPoint_ != 0 || !bucketInHand())) endPutDown();
}

// The bucket is set down, or on its way out of the hand, away from any station: the next
// station's bucket starts at that station's own point.
void BucketInteraction::endPutDown() {
    if (putDownPoint_ != 0 && ops::scenarioPointExists(putDownPoint_))
        ops::removeScenarioPoint(putDownPoint_);
    putDownPoint_ = 0;
    leftBucket_ = bucketObject_;
    bucketObject_ = 0;
    resetBucket();
}

void BucketInteraction::letGoOfLeftBucket(bool stationActive) {
    if (!ops::entityExists(leftBucket_)) {
        leftBucket_ = 0;
        return;
    }
    if (bucketInHand()) {
        // The put-down never came: the bucket is carried on.
        if (stationActive && state_ == WaitingForPickUp) {
            bucketObject_ = leftBucket_;
            leftBucket_ = 0;
            state_ = Carrying;
        }
        return;
    }
    ops::setEntityVisible(leftBucket_, 0);
    ops::releaseEntityFromScript(leftBucket_, 0, 0);
    ops::deleteObject(&leftBucket_);
    leftBucket_ = 0;
}

void BucketInteraction::hideAllPrompts() {
    pickUpPrompt_.hide();
    dropPrompt_.hide();
    fillPrompt_.hide();
    pourPrompt_.hide();
}

void BucketInteraction::showGroupTitle() {
    showPromptGroup(promptGroup_, langFile().getString("prompts.bucket"));
}

} // namespace rs
