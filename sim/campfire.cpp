/*
 * Adds campfires to the game's state and lets the player's distance decide when their prompts
 * appear. Placing a fire creates its prompts hidden and stores their handles; the frame system
 * then follows those handles into the shared Prompts state and sets visibility anew in every
 * frame. The title is one host string, made with the first fire and reused by later ones.
 */
#include "sim/campfire.h"

#include "sim/core_state.h"
#include "sim/entity_state.h"
#include "sim/game.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"

#include <cmath>

namespace sim {

namespace {

// Returns the handle that the campfire keeps as its only link to the prompt. The prompt starts
// invisible because only runCampfires knows whether the player is near.
std::int32_t gamePrompt(Game& game, const char* label, const char* control) {
    Prompts& ps = game.state<Prompts>();
    Prompts::Prompt p;
    p.handle = ps.nextHandle++;
    p.control = joaat(control);
    p.label = label;
    p.mode = Prompts::Mode::Hold;
    p.holdMs = Prompts::standardHoldMs;
    p.group = Campfires::sleepGroup;
    p.visible = false;
    p.finished = true;
    p.createdFrame = game.frameNumber();
    ps.prompts.emplace(p.handle, p);
    return p.handle;
}

// The game's campfire script, run in every frame after the plug-in's: near a fire it offers its
// prompts and titles their group.
const FrameSystem runCampfires{FramePhase::Present, 10, [](Game& g) {
                                   Campfires& camps = g.state<Campfires>();
                                   if (camps.fires.empty()) return;
                                   EntityState& world = entities(g);
                                   const Position player = world.positionOf(world.player());
                                   Prompts& ps = g.state<Prompts>();
                                   for (const Campfires::Campfire& fire : camps.fires) {
                                       const float dx = player.x - fire.position.x;
                                       const float dy = player.y - fire.position.y;
                                       // Height is left out, so a player on a ledge above the fire
                                       // counts as near. The edge belongs to the reach: dx 3 and
                                       // dy 0 give exactly 3 m, which is near.
                                       const bool near = std::sqrt(dx * dx + dy * dy) <= Campfires::reach;
                                       // at() throws for an unknown handle, so a fire's prompts
                                       // must stay registered for as long as the fire is listed.
                                       for (std::int32_t handle : fire.prompts)
                                           ps.prompts.at(handle).visible = near;
                                       if (near)
                                           ps.groupsThisFrame.emplace_back(Campfires::sleepGroup,
                                                                           camps.title);
                                   }
                               }};

} // namespace

void placeCampfire(Game& game, float x, float y) {
    Campfires& camps = game.state<Campfires>();
    // Zero means that no title exists yet.
    if (camps.title == 0) {
        HostStrings::Entry title;
        title.pointer = "SLEEP";
        camps.title = game.state<HostStrings>().add(title);
    }
    Campfires::Campfire fire;
    // Over a hole in the terrain there is no ground height, and the fire is put at height 0.
    fire.position = Position{x, y, entities(game).terrain.groundHeight(x, y).value_or(0.0f)};
    fire.prompts = {gamePrompt(game, "Sleep", "INPUT_CONTEXT_Y"),
                    gamePrompt(game, "Rest", "INPUT_CONTEXT_RT")};
    camps.fires.push_back(fire);
}

} // namespace sim
