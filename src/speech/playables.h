// Conversations of speech lines and pauses, advanced one step per frame without blocking.
#pragma once

#include "facade/wait_limit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rs {

class IAsyncPlayable {
  public:
    virtual ~IAsyncPlayable() = default;
    // One step; the first call starts the playable.
    virtual void play() = 0;
    // Started and not yet ended.
    virtual bool isPlaying() const = 0;
};

// One line of one ped: waits for the ped to be silent, speaks, then waits for silence again.
class AsyncSpeechLine : public IAsyncPlayable {
  public:
    enum Phase : std::int32_t {
        Idle = 0,
        Starting = 1,
        ReadyToSpeak = 2,
        Speaking = 3,
        WaitingForSilence = 4
    };
    static constexpr std::int32_t speakingFrames = 10;

    AsyncSpeechLine(std::int32_t speaker, const char* lineName) : speaker_(speaker), lineName_(lineName) {}
    void play() override;
    bool isPlaying() const override { return phase_ > Idle; }
    std::int32_t phase() const { return phase_; }

  private:
    std::int32_t speaker_;
    const char* lineName_; // not owned
    std::int32_t phase_ = Idle;
    std::int32_t countdown_ = 0;
};

// A pause counted down by the host's frame timing value.
class AsyncConversationDelay : public IAsyncPlayable {
  public:
    explicit AsyncConversationDelay(std::int32_t duration) : duration_(duration) {}
    void play() override;
    bool isPlaying() const override { return remaining_ > 0; }
    std::int32_t remaining() const { return remaining_; }

  private:
    std::int32_t duration_;
    std::int32_t remaining_ = -1;
};

// Its items played in order, the next one starting in the frame after the last ended. An item
// still playing 30 s after it started (a speaker who never falls silent) ends the conversation.
class AsyncConversation : public IAsyncPlayable {
  public:
    static constexpr std::int32_t itemLimitMs = 30000;

    void play() override;
    bool isPlaying() const override { return !finished_ && index_ >= 0; }
    // A delay follows the line only when delayLength is above 0.
    void addLine(std::int32_t ped, const char* lineName, std::int32_t delayLength);
    bool isFinished() const { return finished_; }
    std::size_t itemCount() const { return items_.size(); }

  private:
    void finish();

    std::vector<std::unique_ptr<IAsyncPlayable>> items_;
    std::int32_t index_ = -1;
    bool finished_ = false;
    std::optional<WaitLimit> itemLimit_; // of the item being played
};

// The speech floor's share of the process-wide objects: the conversations being played, in order
// of creation; each freed once finished.
struct SpeechObjects {
    std::vector<std::unique_ptr<AsyncConversation>> playables;
};

// Defined by the top, which holds the one instance.
SpeechObjects& speechObjects();

// A new conversation in the list of playables; it starts when its creator first plays it. The
// list owns it and frees it in the frame it finishes.
AsyncConversation* createConversation();
// One step of every conversation that is playing, once per frame; finished ones leave the list.
void advancePlayables();
// Conversations in the list (started or not).
std::size_t playableCount();

} // namespace rs
