// The facade's share of the process-wide objects: the blocks and texts handed to the host.
#pragma once

#include <deque>
#include <memory>
#include <string>

namespace rs {

struct HelpMessageSlot;
struct FeedBlocks;

// Texts handed to the host for drawing stay alive until the host has drawn the frame; their
// buffers are reused from frame to frame.
class FrameTexts {
  public:
    void beginFrame() { used_ = 0; }
    std::string& next() {
        if (used_ == texts_.size()) texts_.emplace_back();
        return texts_[used_++];
    }

  private:
    std::deque<std::string> texts_; // a deque: elements never move
    std::size_t used_ = 0;
};

struct FacadeObjects {
    FacadeObjects();
    ~FacadeObjects();
    FacadeObjects(const FacadeObjects&) = delete;
    FacadeObjects& operator=(const FacadeObjects&) = delete;

    std::unique_ptr<HelpMessageSlot> helpSlot;
    std::unique_ptr<FeedBlocks> feedBlocks;
    FrameTexts frameTexts;
    std::string messageText;
};

// Defined by the top, which holds the one instance.
FacadeObjects& facadeObjects();

} // namespace rs
