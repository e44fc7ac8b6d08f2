// Clock, player, name hashes, random numbers and decorators.
#include "sim/core_state.h"
#include "sim/faults.h"
#include "sim/game.h"

#include <cctype>

namespace sim {

// Answers for the clock, the player, name hashes, random numbers and decorator registration,
// mostly read from or written to the shared CoreState. joaat lower-cases each byte before mixing
// it in, so "Ab" and "aB" hash alike, and an empty name gives 0. nextRandom prefers queued values
// over its own generator, which lets a run dictate what the script draws.
std::uint32_t joaat(std::string_view name) {
    std::uint32_t h = 0;
    for (unsigned char c : name) {
        h += static_cast<std::uint32_t>(std::tolower(c));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

std::int32_t nextRandom(CoreState& core, std::int32_t low, std::int32_t high) {
    // Queued values go out in order and as they are: they are not checked against low and high,
    // and the seed does not advance.
    if (!core.scriptedRandom.empty()) {
        const std::int32_t v = core.scriptedRandom.front();
        core.scriptedRandom.pop_front();
        return v;
    }
    // An empty or reversed range gives low, which also keeps the modulo below from dividing by
    // zero.
    if (high <= low) return low;
    // The shifts only stir bits already set, so a seed of 0 would stay 0 and every draw would be
    // low.
    core.randomSeed ^= core.randomSeed >> 12;
    core.randomSeed ^= core.randomSeed << 25;
    core.randomSeed ^= core.randomSeed >> 27;
    const std::uint64_t r = core.randomSeed * 0x2545F4914F6CDD1Dull;
    // Widened to 64 bits so that a range from a large negative to a large positive number does not
    // overflow. high itself is never drawn: 1 and 4 give a span of 3 and results 1 to 3.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>((r >> 11) % span));
}

namespace {

const Register gameClock{0x4F67E8ECA7D3F667, "game clock ms", {""}, 'i', [](Call& c) {
                             // The fault freezes only the answer given here; the game's own
                             // clockMs() is not touched.
                             const std::optional<std::uint32_t> stands = faults(c.game).clockStandsAtMs;
                             c.ret(stands ? *stands : c.game.clockMs());
                         }};

const Register playerPed{
    0x096275889B8E0EE0, "player ped", {""}, 'i', [](Call& c) { c.ret(c.game.state<CoreState>().playerPed); }};

const Register playerIndex{0x217E9DC48139933D, "player index", {""}, 'i', [](Call& c) {
                               c.ret(c.game.state<CoreState>().playerIndex);
                           }};

const Register hashName{0xFD340785ADF8CFB7, "hash name", {"s"}, 'u', [](Call& c) {
                            const char* name = c.s(0);
                            if (name == nullptr) return c.game.violation("hash of a null name");
                            c.ret(joaat(name));
                        }};

const Register randomInt{0xD53343AA4FB7DD28, "random int in range", {"ii"}, 'i', [](Call& c) {
                             c.ret(nextRandom(c.game.state<CoreState>(), c.i(0), c.i(1)));
                         }};

const Register registerDecorator{0x0B253D644E3C36B3, "register decorator", {"si"}, '-', [](Call& c) {
                                     const char* name = c.s(0);
                                     if (name == nullptr) return c.game.violation("decorator without a name");
                                     if (c.i(1) != 3) c.game.violation("decorator of a type other than int");
                                     c.game.state<CoreState>().decorators.insert(name);
                                 }};

} // namespace
} // namespace sim
