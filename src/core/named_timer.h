#pragma once

#include "host/name_hash.h"

#include <cstdint>
#include <string_view>

namespace rs {

// Millisecond timer on the host game clock; kept locally or looked up in the process-wide
// registry by id or by name.
class NamedTimer {
  public:
    NamedTimer();
    explicit NamedTimer(std::int32_t id);

    std::int32_t elapsedMs() const;
    std::int32_t elapsedSeconds() const { return elapsedMs() / 1000; }
    void restart();
    std::int32_t id() const { return id_; }

    // The registry's timer, started at its first lookup.
    static NamedTimer& get(std::int32_t id);
    // A timer's name, hashed as the game hashes it, by the compiler: names are written in the source.
    struct Name {
        consteval Name(const char* name) : id(static_cast<std::int32_t>(constantHash(name))) {}
        std::int32_t id;
    };
    static NamedTimer& get(Name name) { return get(name.id); }

  private:
    std::int32_t id_ = 0;
    std::uint32_t start_ = 0;
};

// Wall-clock stopwatch in whole calendar seconds.
class Stopwatch {
  public:
    virtual ~Stopwatch() = default;
    virtual std::int64_t now() const;
    void start();
    // -1.0 before start.
    double elapsed() const;

  private:
    std::int64_t start_ = 0;
    bool started_ = false;
};

} // namespace rs
