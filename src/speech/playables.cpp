#include "speech/playables.h"

#include "core/process.h"
#include "facade/text.h"
#include "facade/world.h"
#include "host/ops/clock.h"
#include "host/ops/speech.h"

#include <limits>

namespace rs {

namespace {

// Frames of at least 4 ms: the limit by count when the host's clock stands still.
constexpr std::int32_t itemLimitFrames = AsyncConversation::itemLimitMs / 4;

} // namespace

void AsyncSpeechLine::play() {
    switch (phase_) {
    case Idle:
        phase_ = Starting;
        break;
    case Starting:
        if (!ops::isPedSpeaking(speaker_)) phase_ = ReadyToSpeak;
        break;
    case ReadyToSpeak:
        if (process().devToolsEnabled) showMessage(lineName_);
        speakLine(speaker_, lineName_, nullptr);
        countdown_ = speakingFrames;
        phase_ = Speaking;
        break;
    case Speaking:
        if (--countdown_ <= 0) phase_ = WaitingForSilence;
        break;
    case WaitingForSilence:
        if (!ops::isPedSpeaking(speaker_)) phase_ = Idle;
        break;
    default:
        break;
    }
}

void AsyncConversationDelay::play() {
    if (!isPlaying()) {
        remaining_ = duration_;
        return;
    }
    const double t = ops::frameTimingValue();
    // A timing value that is not positive would hold the pause or lengthen it: such a frame
    // counts as the smallest step.
    const double step = t > 0.0 ? 1.0 / t : 1.0;
    const double x = static_cast<double>(remaining_) - step;
    // A NaN or a step below zero ends the delay; a negative timing value cannot overflow it.
    if (x >= 0.0)
        remaining_ = x < static_cast<double>(std::numeric_limits<std::int32_t>::max())
                         ? static_cast<std::int32_t>(x)
                         : std::numeric_limits<std::int32_t>::max();
    else
        remaining_ = 0;
}

void AsyncConversation::play() {
    if (!isPlaying()) {
        // Finished is for good.
        if (finished_) return;
        index_ = 0;
        itemLimit_.emplace(itemLimitMs, itemLimitFrames);
        return;
    }
    if (static_cast<std::size_t>(index_) >= items_.size()) return finish();
    if (itemLimit_ && itemLimit_->reached()) return finish();
    IAsyncPlayable& item = *items_[static_cast<std::size_t>(index_)];
    item.play();
    if (!item.isPlaying()) {
        ++index_;
        itemLimit_.emplace(itemLimitMs, itemLimitFrames);
    }
}

void AsyncConversation::finish() {
    finished_ = true;
    index_ = -1;
    itemLimit_.reset();
}

void AsyncConversation::addLine(std::int32_t ped, const char* lineName, std::int32_t delayLength) {
    items_.push_back(std::make_unique<AsyncSpeechLine>(ped, lineName));
    if (delayLength > 0) items_.push_back(std::make_unique<AsyncConversationDelay>(delayLength));
}

AsyncConversation* createConversation() {
    auto& list = speechObjects().playables;
    list.push_back(std::make_unique<AsyncConversation>());
    return list.back().get();
}

void advancePlayables() {
    auto& list = speechObjects().playables;
    for (std::size_t k = 0; k < list.size();) {
        AsyncConversation& conversation = *list[k];
        if (conversation.isPlaying()) {
            conversation.play();
            if (conversation.isFinished()) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
        }
        ++k;
    }
}

std::size_t playableCount() {
    return speechObjects().playables.size();
}

} // namespace rs
