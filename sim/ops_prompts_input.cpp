// The player's controls: scripted presses and holds, and the pressed-now query.
#include "sim/core_state.h"
#include "sim/game.h"
#include "sim/input_state.h"

namespace sim {

namespace {

// Keeps a down or up state per control hash, with the clock times of its last changes. Presses and
// holds write it at the current clock, a system early in the frame ends timed holds that are due,
// and the pressed-now query reads the result.
std::uint32_t now() {
    return Game::current()->clockMs();
}

} // namespace

void Input::press(std::string_view control) {
    press(joaat(control));
}

void Input::press(std::uint32_t control) {
    // A press is a hold of one frame's length: with a 16 ms frame, a press at 1000 is due for
    // release at 1016.
    hold(control, Game::current()->frameMs());
}

void Input::hold(std::string_view control, std::uint32_t ms) {
    hold(joaat(control), ms);
}

void Input::hold(std::uint32_t control, std::uint32_t ms) {
    Control& c = controls[control];
    const std::uint32_t t = now();
    // Holding a control that is already down moves its release time but counts no new press, and
    // downSinceMs stays.
    if (!c.down) {
        c.down = true;
        c.downSinceMs = t;
        ++c.presses;
    }
    c.timed = ms != untilReleased;
    c.releaseAtMs = c.timed ? t + ms : 0;
}

void Input::release(std::string_view control) {
    release(joaat(control));
}

void Input::release(std::uint32_t control) {
    Control& c = controls[control];
    if (!c.down) return;
    c.down = false;
    c.timed = false;
    c.upSinceMs = now();
}

const Input::Control* Input::find(std::uint32_t control) const {
    auto it = controls.find(control);
    return it == controls.end() ? nullptr : &it->second;
}

bool Input::isDown(std::uint32_t control) const {
    const Control* c = find(control);
    return c != nullptr && c->down;
}

bool Input::justPressed(std::uint32_t control, std::uint32_t clockMs) const {
    const Control* c = find(control);
    return c != nullptr && c->down && c->downSinceMs == clockMs;
}

bool Input::justReleased(std::uint32_t control, std::uint32_t clockMs) const {
    const Control* c = find(control);
    // release() creates an entry just by looking one up, so presses > 0 rules out controls that
    // never went down.
    return c != nullptr && !c->down && c->presses > 0 && c->upSinceMs == clockMs;
}

void Input::advance(std::uint32_t clockMs) {
    for (auto& [hash, c] : controls) {
        // The signed difference survives clock wrap-around: releaseAtMs 0xFFFFFFF0 and clockMs
        // 0x10 differ by 32, so the hold is due.
        if (c.down && c.timed && static_cast<std::int32_t>(clockMs - c.releaseAtMs) >= 0) {
            c.down = false;
            c.timed = false;
            c.upSinceMs = clockMs;
        }
    }
}

namespace {

const Register controlPressed{0xE2587F8CBBD87B1D, "control pressed", {"iu"}, 'b', [](Call& c) {
                                  // Only the player's own pad (0) is driven.
                                  if (c.i(0) != 0) {
                                      c.note("not the player's pad");
                                      return c.ret(false);
                                  }
                                  c.ret(c.game.state<Input>().isDown(c.u(1)));
                              }};

// Early, so that everything else in the frame sees the controls as the player leaves them.
const FrameSystem letGo{FramePhase::Advance, -100, [](Game& g) { g.state<Input>().advance(g.clockMs()); }};

} // namespace
} // namespace sim
