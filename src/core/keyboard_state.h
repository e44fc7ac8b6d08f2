#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace rs {

// The last key event per virtual-key code. Written by the keyboard callback, which may run
// on another thread, and read on the script fibre: every field is a relaxed 32-bit atomic,
// so a torn record costs at most one wrong answer in one frame.
class KeyboardState {
  public:
    static constexpr std::uint32_t keyCount = 255;
    static constexpr std::uint32_t freshnessMs = 100;

    void onKey(std::uint32_t key, std::uint16_t repeats, std::uint8_t scanCode, int extended, int altHeld,
               int wasDownBefore, int isUpNow);
    // A release of key seen within the last 100 ms; consume clears the record.
    bool wasReleased(std::uint32_t key, bool consume);

  private:
    struct KeyRecord {
        std::atomic<std::uint32_t> time{0};
        std::atomic<std::uint32_t> altHeld{0};
        std::atomic<std::uint32_t> wasDownBefore{0};
        std::atomic<std::uint32_t> isUpNow{0};
    };
    std::array<KeyRecord, keyCount> records_{};
};

} // namespace rs
