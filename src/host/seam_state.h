// The seam's process-wide state, shared by its two files: the recording, the stand-in, the
// keyboard queue.
#pragma once

#include "host/flight_recorder.h"
#include "host/seam.h"

#include <atomic>

namespace rs::host {

// A single-producer queue: the host's keyboard thread pushes, the script pops.
class KeyQueue {
  public:
    bool push(const flight::KeyEvent& key) {
        const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) >= size) return false;
        slots_[tail % size] = key;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    bool pop(flight::KeyEvent& key) {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        key = slots_[head % size];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

  private:
    static constexpr std::uint32_t size = 64;
    flight::KeyEvent slots_[size];
    std::atomic<std::uint32_t> head_{0}, tail_{0};
};

struct Seam {
    Seam() { recorder.start(flight::Recorder::defaultLimitBytes); }
    flight::Recorder recorder;
    StandIn* standIn = nullptr;
    KeySink keySink = nullptr;
    KeyQueue keys;
};

// Lives until the process ends: the host may call late.
Seam& seam();

} // namespace rs::host
