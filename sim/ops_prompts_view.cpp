// What the player saw of the prompts, frame by frame.
#include "sim/game.h"
#include "sim/prompt_state.h"
#include "sim/screen_state.h"

#include <algorithm>

namespace sim {

// Records which prompts and group titles each frame showed, and answers questions about that
// history. At the end of a frame the queued titles are resolved, finished prompts are settled and
// copied into a view, and the view is stored only if it differs from the last one. The history is
// therefore sparse, and a stored view stands for the frames after it until the next. Lookups by
// frame number rely on the views being in ascending frame order.
const Prompts::Shown* Prompts::FrameView::prompt(std::string_view label) const {
    for (auto it = prompts.rbegin(); it != prompts.rend(); ++it)
        if (it->onScreen && it->label == label) return &*it;
    return nullptr;
}

// Looks at all prompts with the label, unlike prompt(), which stops at the last one: a disabled
// duplicate added later does not hide an enabled one.
bool Prompts::FrameView::showsEnabled(std::string_view label) const {
    for (const Shown& s : prompts)
        if (s.onScreen && s.enabled && s.label == label) return true;
    return false;
}

const std::string* Prompts::FrameView::title(std::int32_t group) const {
    for (const Title& t : groups)
        if (t.group == group) return &t.title;
    return nullptr;
}

const Prompts::Prompt* Prompts::find(std::int32_t handle) const {
    auto it = prompts.find(handle);
    return it == prompts.end() ? nullptr : &it->second;
}

const Prompts::Prompt* Prompts::withLabel(std::string_view label) const {
    // Goes backwards, so the last live prompt in map order wins when labels repeat. Deleted
    // prompts stay in the map and have to be skipped.
    for (auto it = prompts.rbegin(); it != prompts.rend(); ++it)
        if (!it->second.deleted && it->second.label == label) return &it->second;
    return nullptr;
}

std::size_t Prompts::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(prompts.begin(), prompts.end(), [](const auto& e) { return !e.second.deleted; }));
}

const Prompts::FrameView* Prompts::frame(std::uint32_t n) const {
    // Finds the first view after n, then steps back one. With views at frames 10, 14 and 20, n =
    // 15 lands on 20 and returns 14; n = 9 lands on the first view, so there is nothing to return.
    auto it = std::upper_bound(views.begin(), views.end(), n,
                               [](std::uint32_t value, const FrameView& v) { return value < v.frame; });
    if (it == views.begin()) return nullptr;
    return &*std::prev(it);
}

const Prompts::FrameView& Prompts::lastFrame() const {
    static const FrameView none;
    return views.empty() ? none : views.back();
}

bool Prompts::shownSince(std::string_view label, std::uint32_t fromFrame) const {
    const FrameView* first = frame(fromFrame);
    // The view in force at fromFrame may have been stored earlier, so the loop below would miss
    // it: stored at 10 and unchanged, it still answers for fromFrame 12.
    if (first != nullptr && first->shows(label)) return true;
    for (const FrameView& v : views)
        if (v.frame > fromFrame && v.shows(label)) return true;
    return false;
}

namespace {

// The frame is complete: settle every prompt and keep what was on screen.
const FrameSystem presentPrompts{FramePhase::Present, 20, [](Game& g) {
                                     Prompts& ps = g.state<Prompts>();
                                     // Nothing is stored until there is something to show. Once a
                                     // view exists the work goes on, so that a screen that becomes
                                     // empty is recorded too.
                                     if (ps.prompts.empty() && ps.groupsThisFrame.empty() && ps.views.empty())
                                         return;
                                     HostStrings& strings = g.state<HostStrings>();
                                     Prompts::FrameView view;
                                     view.frame = g.frameNumber();
                                     view.clockMs = g.clockMs();
                                     for (const auto& [group, title] : ps.groupsThisFrame) {
                                         std::string text = strings.resolve(g, title);
                                         auto same = std::find_if(
                                             view.groups.begin(), view.groups.end(),
                                             [id = group](const Prompts::Title& t) { return t.group == id; });
                                         // A group titled twice in one frame keeps one entry, with
                                         // the later text.
                                         if (same != view.groups.end())
                                             same->title = std::move(text);
                                         else
                                             view.groups.push_back({group, std::move(text)});
                                     }
                                     // Titles last one frame, so a group has to be titled again
                                     // each frame for its prompts to stay on screen.
                                     ps.groupsThisFrame.clear();
                                     for (auto& [handle, p] : ps.prompts) {
                                         if (p.deleted || !p.finished) continue;
                                         Prompts::settle(g, p);
                                         if (!p.visible) continue;
                                         // Read now, as the game reads it when it draws the prompt.
                                         if (p.labelString != 0) p.label = strings.resolve(g, p.labelString);
                                         Prompts::Shown s;
                                         s.handle = handle;
                                         s.label = p.label;
                                         s.control = p.control;
                                         s.group = p.group;
                                         s.enabled = p.enabled;
                                         // A prompt in a group other than 0 needs that group's
                                         // title in this frame, so the titles must be in the view
                                         // before this loop. Without one it is still recorded, but
                                         // as off screen.
                                         s.onScreen = p.group == 0 || view.title(p.group) != nullptr;
                                         view.prompts.push_back(std::move(s));
                                     }
                                     if (!ps.views.empty() && ps.views.back().sameAs(view)) return;
                                     // Beyond the limit the oldest view goes, and frame() then
                                     // returns null for frames before the oldest one left.
                                     if (ps.views.size() >= Prompts::viewLimit) ps.views.pop_front();
                                     ps.views.push_back(std::move(view));
                                 }};

} // namespace
} // namespace sim
