#include "activity/gold_pan_interaction.h"

#include "activity/gold_stand_interface.h"
#include "activity/gold_stand_locations.h"
#include "activity/loot_item.h"
#include "activity/rewards_generator.h"
#include "activity/script_events.h"
#include "activity/shared_control.h"
#include "activity/tutorials.h"
#include "core/log_file.h"
#include "core/process.h"
#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/text.h"
#include "facade/world.h"
#include "host/name_hash.h"
#include "host/ops/animation.h"
#include "host/ops/entities.h"
#include "host/ops/math.h"
#include "host/ops/prompts.h"
#include "host/ops/tasks.h"
#include "host/script_hook.h"

namespace rs {

namespace {

std::int32_t player() {
    return process().playerPed;
}

bool handsEmpty() {
    return currentWeapon(player(), 0) == GoldPanInteraction::unarmed;
}

} // namespace

GoldPanInteraction::GoldPanInteraction(GoldStandInterface* station, RewardsGenerator* rewards,
                                       SharedControl* pickUpControl)
    : station_(station), rewards_(rewards), pickUpControl_(pickUpControl),
      pickUpPrompt_(langFile().getString("prompts.pick_up"), hashName("INPUT_CONTEXT_X"), 2),
      sweepPrompt_(std::in_place, langFile().getString("prompts.sweep"), hashName("INPUT_CONTEXT_A"), 4),
      leavePrompt_(langFile().getString("prompts.leave"), hashName("INPUT_CONTEXT_B"), 2) {
    for (Prompt* prompt : {&pickUpPrompt_, &*sweepPrompt_, &leavePrompt_}) {
        prompt->hide();
        prompt->setGroup(promptGroup_);
    }
}

void GoldPanInteraction::update() {
    if (!station_->isActive()) {
        hideAllPrompts();
        pickUpPrompt_.setEnabled(true);
        sweepPrompt_->setEnabled(true);
        leavePrompt_.setEnabled(true);
        abandonBatch();
        return;
    }
    // A station built in place of another leaves no frame without one: the batch ends all the same.
    if (station_->stationNumber() != stationNumber_) {
        abandonBatch();
        stationNumber_ = station_->stationNumber();
    }
    // The state number is a debugging aid, for the developer mode only.
    if (process().devToolsEnabled) drawNumber(state_);
    switch (state_) {
    case WaitingForMaterial:
        waitForMaterial();
        break;
    case WaitingForPanObject:
        waitForPanObject();
        break;
    case OfferingPan:
        offerPan();
        break;
    case WalkingToPan:
        walkToPan();
        break;
    case AttachingPan:
        attachPan();
        break;
    case Sweeping:
        sweep();
        break;
    case StartingSearch:
        startSearch();
        break;
    case Searching:
        search();
        break;
    case ShowingFind:
        showFind();
        break;
    case ReturningPan:
        returnPan();
        break;
    default:
        break;
    }
}

void GoldPanInteraction::waitForMaterial() {
    hideAllPrompts();
    if (station_->materialLevel() > 0.0f && !station_->robberyInProgress() &&
        (process().devToolsEnabled || !handsEmpty())) {
        state_ = WaitingForPanObject;
        return;
    }
    station_->removeCradleBlip();
}

void GoldPanInteraction::waitForPanObject() {
    if (cradleUnusable()) {
        backToWaitingForMaterial();
        return;
    }
    if (station_->pan() != 0) {
        setState("waiting_for_pan_log", 0);
        LogFile::write("GoldPanInteraction: pan object found");
        triggerTutorial("how_to_3", false);
        state_ = OfferingPan;
        return;
    }
    if (getState("waiting_for_pan_log") == 0) {
        LogFile::write("GoldPanInteraction: waiting for pan object");
        setState("waiting_for_pan_log", 1);
    }
}

void GoldPanInteraction::offerPan() {
    if (cradleUnusable()) {
        backToWaitingForMaterial();
        return;
    }
    const std::int32_t pan = station_->pan();
    if (pan == 0) {
        waitForPanAgain();
        return;
    }
    station_->addCradleBlip();
    sweepPrompt_->hide();
    leavePrompt_.hide();
    if (distanceBetweenEntities(player(), pan) > reachDistance || !handsEmpty()) {
        pickUpPrompt_.hide();
        return;
    }
    pickUpPrompt_.show();
    showGroupTitle();
    if (takeCompletion(pickUpPrompt_.isCompleted(), pickUpControl_)) {
        LogFile::write("GoldPanInteraction: pan pickup prompt activated");
        pickUpPrompt_.hide();
        state_ = WalkingToPan;
    }
}

void GoldPanInteraction::walkToPan() {
    // Read before anything is ordered: a value that is not a number throws here, every frame,
    // with no walk begun and nothing spent.
    const float batch = batchSize();
    station_->removeCradleBlip();
    const std::int32_t pan = station_->pan();
    // The host may have deleted the pan since the last batch: no walk towards the origin, nothing
    // spent, until the pan is back.
    if (pan == 0) {
        waitForPanAgain();
        return;
    }
    const Position target = addPositions(entityPosition(pan), scalePosition(rightDirection(pan), 0.5f));
    std::int32_t sequence = 0;
    ops::openTaskSequence(&sequence);
    const float heading = ops::entityHeading(pan) + 90.0f;
    ops::walkToPointFacing(0, target, 1.0f, 10000, 0.1f, 0, heading);
    ops::turnTowardsEntity(0, pan, 1500, 0.0f, 0.0f, 0.0f);
    // May wait a second or two for the dictionary.
    playAnimation(0, kneelClip, clipDictionary, -1, 1.0f, -1.0f, 1);
    ops::closeTaskSequence(sequence);
    ops::performTaskSequence(player(), sequence);
    // The player has a copy; the host's pool of sequences is small.
    ops::releaseTaskSequence(&sequence);
    const float left = station_->materialLevel() - batch;
    station_->setMaterialLevel(left);
    attachTimer_.restart();
    setState("pan_sequence_started", 0);
    state_ = AttachingPan;
}

void GoldPanInteraction::attachPan() {
    station_->removeCradleBlip();
    const bool kneeling = ops::isPlayingClip(player(), clipDictionary, kneelClip, 1);
    if (kneeling && ops::isReadyToAttach(player(), static_cast<std::int32_t>(readyToAttachValue))) {
        putPanInHand();
        return;
    }
    // The kneel may never come: the task cleared (a hold-up), the clip not loaded.
    const bool running = ops::taskSequenceProgress(player()) != -1;
    if (running) setState("pan_sequence_started", 1);
    if (!running && !kneeling && getState("pan_sequence_started") == 1) {
        giveUpAttaching("the task sequence ended without the kneel");
        return;
    }
    if (attachTimer_.elapsedMs() > attachTimeoutMs) giveUpAttaching("the kneel did not come in time");
}

void GoldPanInteraction::putPanInHand() {
    scriptWait(500);
    // Gone during the walk or the wait: there is nothing to attach.
    const std::int32_t pan = station_->pan();
    if (pan == 0) {
        LogFile::write("GoldPanInteraction: pan not attached, the pan object is gone");
        ops::endCurrentActivity(player(), 1, 1);
        waitForPanAgain();
        return;
    }
    const Position base = makePosition(-0.1f, -0.16f, -0.045f);
    const GoldStandLocation* spot = station_->location();
    const float heading = spot != nullptr ? spot->heading : 0.0f;
    const std::int32_t d = (static_cast<std::int32_t>(heading) + 360) % 360;
    const float e = (d <= 0 || (d >= 91 && d <= 269)) ? 1.0f : -1.0f;
    const float sinD = ops::sineOfDegrees(static_cast<float>(d));
    const float cosD = ops::cosineOfDegrees(static_cast<float>(d));
    const Position offset =
        makePosition(e * (base.x * cosD + base.y * sinD), e * (base.y * cosD - base.x * sinD), base.z);
    ops::attachEntityToBone(pan, player(), handBone, offset, 0.0f, 0.0f, heading, 0, 1, 0, 0, 0, 0, 0, 0);
    station_->forgetPanAttachment();
    LogFile::write("GoldPanInteraction: pan object attached to player");
    recreateSweepPrompt(true);
    state_ = Sweeping;
}

void GoldPanInteraction::giveUpAttaching(const char* why) {
    LogFile::write(std::string("GoldPanInteraction: pan not attached, ") + why);
    ops::endCurrentActivity(player(), 1, 1);
    state_ = ReturningPan;
}

void GoldPanInteraction::sweep() {
    station_->removeCradleBlip();
    pickUpPrompt_.hide();
    sweepPrompt_->show();
    sweepPrompt_->setEnabled(true);
    leavePrompt_.show();
    leavePrompt_.setEnabled(true);
    showGroupTitle();
    if (leavePrompt_.isCompleted() || !station_->isPanAttached() || station_->robberyInProgress()) {
        LogFile::write("GoldPanInteraction: stop pan sweeping");
        ops::endCurrentActivity(player(), 1, 1);
        state_ = ReturningPan;
        return;
    }
    const float rate = sweepPrompt_->isControlPressed() ? 0.7f : 0.35f;
    ops::setClipRate(player(), clipDictionary, kneelClip, rate);
    if (sweepPrompt_->isCompleted()) {
        LogFile::write("GoldPanInteraction: sweep complete");
        state_ = StartingSearch;
    }
}

void GoldPanInteraction::startSearch() {
    station_->removeCradleBlip();
    showGroupTitle();
    playAnimation(player(), searchClip, clipDictionary, -1, 1.0f, -1.0f, 0);
    state_ = Searching;
    sweepPrompt_->setEnabled(false);
    leavePrompt_.setEnabled(false);
}

void GoldPanInteraction::search() {
    station_->removeCradleBlip();
    if (station_->robberyInProgress()) {
        // No find is shown; the robbery's flag confirms it in ShowingFind.
        ops::endCurrentActivity(player(), 1, 1);
        station_->returnPan();
        enterShowingFind();
        return;
    }
    showGroupTitle();
    if (ops::isPlayingClip(player(), clipDictionary, searchClip, 1)) return;
    recreateSweepPrompt(true);
    const std::uint32_t id = rewards_->nextReward();
    const LootItem* item = rewards_->findItem(id);
    ops::endCurrentActivity(player(), 1, 1);
    if (item != nullptr) {
        findObject_ = createObject(item->model, makePosition(0.0f, 0.0f, 0.0f), 0.0f, false, true);
        // Without its object the find cannot be held up; it is paid all the same (ShowingFind).
        if (findObject_ != 0)
            ops::holdItemUp(player(), item->itemHash, findObject_, hashName("PrimaryItem"), item->holdState,
                            1, 0, -1.0f);
        else
            LogFile::write("GoldPanInteraction: find shown without its object");
    }
    station_->returnPan();
    enterShowingFind();
    scriptWait(500);
}

void GoldPanInteraction::enterShowingFind() {
    setState("reward_event_posted", 0);
    state_ = ShowingFind;
}

void GoldPanInteraction::showFind() {
    station_->removeCradleBlip();
    hideAllPrompts();
    // One event per find: the robbery's flag confirms on every frame it stays set.
    if (getState("reward_event_posted") == 0) {
        constexpr std::uint32_t leave = constantHash("INPUT_CONTEXT_B");
        // A find without its object is held by nobody: there is nothing to put away, it is paid.
        const bool confirmed = findObject_ == 0 || ops::controlPressedQuery(0, leave) ||
                               ops::controlReleasedQuery(0, leave) || station_->robberyInProgress();
        if (confirmed) {
            ops::endCurrentActivity(player(), 1, 1);
            postReward();
            setState("reward_event_posted", 1);
        }
    }
    if (ops::isHoldingItemUp(player())) return;
    dropFindObject();
    if (station_->robberyInProgress()) {
        // No batch while robbed.
        state_ = ReturningPan;
        return;
    }
    if (station_->materialLevel() >= batchSize()) {
        state_ = WalkingToPan;
        return;
    }
    triggerTutorial("out_of_material", true);
    state_ = ReturningPan;
}

void GoldPanInteraction::postReward() {
    postScriptEvent({static_cast<std::int32_t>(constantHash("RILLSTONE_REWARD_FOUND")),
                     static_cast<std::int32_t>(rewards_->nextReward())});
}

// The find has been put away: the script lets its object go, as it does the bucket's.
void GoldPanInteraction::dropFindObject() {
    if (findObject_ == 0) return;
    if (ops::entityExists(findObject_)) {
        ops::releaseEntityFromScript(findObject_, 0, 0);
        ops::deleteObject(&findObject_);
    }
    findObject_ = 0;
}

void GoldPanInteraction::returnPan() {
    station_->removeCradleBlip();
    scriptWait(350);
    station_->returnPan();
    recreateSweepPrompt(false);
    state_ = WaitingForMaterial;
}

// No batch from an empty cradle or during a robbery: a pan left offering at a removed station
// would otherwise be offered at the next one before any water is poured.
bool GoldPanInteraction::cradleUnusable() const {
    return station_->materialLevel() <= 0.0f || station_->robberyInProgress();
}

// A batch the station's going cut short ends here: carried over, it would go on at the next
// station, from an empty cradle.
void GoldPanInteraction::abandonBatch() {
    if (state_ == WaitingForMaterial) return;
    const bool playerBusy = state_ != WaitingForPanObject && state_ != OfferingPan;
    // A robbery under way has the player's hands up.
    if (playerBusy && !station_->robberyInProgress()) ops::endCurrentActivity(player(), 1, 1);
    dropFindObject();
    recreateSweepPrompt(false);
    state_ = WaitingForMaterial;
}

void GoldPanInteraction::waitForPanAgain() {
    pickUpPrompt_.hide();
    station_->removeCradleBlip();
    state_ = WaitingForPanObject;
}

void GoldPanInteraction::backToWaitingForMaterial() {
    pickUpPrompt_.hide();
    station_->removeCradleBlip();
    state_ = WaitingForMaterial;
}

void GoldPanInteraction::relabelPrompts() {
    pickUpPrompt_.setLabel(langFile().getString("prompts.pick_up"));
    if (sweepPrompt_) sweepPrompt_->setLabel(langFile().getString("prompts.sweep"));
    leavePrompt_.setLabel(langFile().getString("prompts.leave"));
}

void GoldPanInteraction::recreateSweepPrompt(bool show) {
    // A new prompt starts the timed sweep from zero.
    sweepPrompt_->release();
    sweepPrompt_.reset();
    sweepPrompt_.emplace(langFile().getString("prompts.sweep"), hashName("INPUT_CONTEXT_A"), 4);
    sweepPrompt_->setGroup(promptGroup_);
    if (show)
        sweepPrompt_->show();
    else
        sweepPrompt_->hide();
}

void GoldPanInteraction::hideAllPrompts() {
    pickUpPrompt_.hide();
    sweepPrompt_->hide();
    leavePrompt_.hide();
}

void GoldPanInteraction::showGroupTitle() {
    showPromptGroup(promptGroup_, langFile().getString("prompts.gold_pan"));
}

float GoldPanInteraction::batchSize() const {
    return generalMetaFile().getFloat("batch_material_decreament", 0.2f);
}

} // namespace rs
