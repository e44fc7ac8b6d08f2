// Host operations the simulated game answers: each is known by hash, with the argument
// signatures of its call sites. An unknown hash or an argument count no signature has is a
// protocol violation.
#pragma once

#include "host/position.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Game;

// One host call being answered.
struct Call {
    Game& game;
    std::uint64_t hash;
    const std::uint64_t* args;
    std::size_t count;
    std::uint64_t* result;  // 32 slots, zeroed before the call
    std::string* traceNote; // what the handler wants a reader of the trace to know

    void note(std::string text) const { *traceNote = std::move(text); }

    std::int32_t i(std::size_t k) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(args[k]));
    }
    std::uint32_t u(std::size_t k) const { return static_cast<std::uint32_t>(args[k]); }
    bool b(std::size_t k) const { return u(k) != 0; }
    float f(std::size_t k) const {
        float v = 0.0f;
        const std::uint32_t bits = u(k);
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::uint64_t raw(std::size_t k) const { return args[k]; }
    const char* s(std::size_t k) const {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(args[k]));
    }
    template <typename T>
    T* ptr(std::size_t k) const {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(args[k]));
    }
    // Three float slots starting at k.
    Position pos(std::size_t k) const { return Position{f(k), f(k + 1), f(k + 2)}; }

    void ret(std::int32_t v) const { result[0] = static_cast<std::uint32_t>(v); }
    void ret(std::uint32_t v) const { result[0] = v; }
    void ret(bool v) const { result[0] = v ? 1 : 0; }
    void ret(float v) const {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        result[0] = bits;
    }
    void ret64(std::uint64_t v) const { result[0] = v; }
    void ret(const Position& p) const {
        ret(p.x);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &p.y, sizeof bits);
        result[1] = bits;
        std::memcpy(&bits, &p.z, sizeof bits);
        result[2] = bits;
    }
};

using Handler = void (*)(Call&);

// Argument signature letters, one per slot, used for the argument count and the trace:
// i int, u unsigned/hash (hex), b bool, f float, s string, p pointer, v 64-bit value.
// Result letter: '-' none, or one of i u b f v, 'P' for a position.
struct Operation {
    std::uint64_t hash;
    const char* name;
    std::vector<std::string_view> signatures;
    char result;
    Handler handler;
};

const Operation* findOperation(std::uint64_t hash);
const std::vector<Operation>& allOperations();

// File-scope registration: `static const sim::Register r{...};` in the file that answers it.
struct Register {
    Register(std::uint64_t hash, const char* name, std::initializer_list<std::string_view> signatures,
             char result, Handler handler);
};

} // namespace sim
