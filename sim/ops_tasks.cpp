// Task sequences: opened from the host's small pool, steps added for ped 0, closed, performed by a
// ped over time, their progress read, and cleared to give the slot back. A step given to a real
// ped instead of 0 runs on that ped at once, as a sequence of one step.
#include "sim/entity_describe.h"
#include "sim/entity_state.h"
#include "sim/faults.h"
#include "sim/game.h"
#include "sim/task_state.h"

namespace sim {

namespace {

// A step for ped k: into the sequence being built (ped 0), or run by the ped at once.
void giveStep(Call& c, const TaskStep& step) {
    EntityState& world = entities(c.game);
    const std::int32_t ped = c.i(0);
    if (ped == 0) {
        if (!addStep(c.game, step))
            return c.note("no sequence is open: " + step.describe() + " goes nowhere");
        return c.note("step " + std::to_string(c.game.state<TaskState>().building) + ": " + step.describe());
    }
    if (world.find(ped) == nullptr) return c.note("no ped " + std::to_string(ped));
    Activity a;
    a.kind = Activity::Kind::Sequence;
    a.steps.push_back(step);
    startActivity(c.game, ped, std::move(a));
    c.note(describeEntity(world, ped) + ": " + step.describe());
}

TaskSequence* knownSequence(Call& c, std::int32_t handle, const char* use) {
    auto& sequences = c.game.state<TaskState>().sequences;
    auto it = sequences.find(handle);
    if (it == sequences.end()) {
        c.game.violation(std::string(use) + " an unknown or cleared task sequence " + std::to_string(handle));
        return nullptr;
    }
    return &it->second;
}

// (pointer to the handle): written with the new sequence, or 0 when the pool is used up.
const Register open{
    0xE8854A4326B9E12B, "open task sequence", {"p"}, '-', [](Call& c) {
        auto* handle = c.ptr<std::int32_t>(0);
        if (handle == nullptr) return c.game.violation("task sequence opened without a handle");
        TaskState& tasks = c.game.state<TaskState>();
        if (tasks.building != 0)
            return c.game.violation("task sequence opened while sequence " + std::to_string(tasks.building) +
                                    " is still open");
        if (tasks.sequences.size() >= tasks.poolSize) {
            ++tasks.refused;
            *handle = 0;
            return c.note("all " + std::to_string(tasks.poolSize) + " sequences are taken: none handed out");
        }
        TaskSequence s;
        s.handle = tasks.nextSequence++;
        tasks.sequences.emplace(s.handle, s);
        tasks.building = s.handle;
        ++tasks.opened;
        *handle = s.handle;
        c.note("sequence " + std::to_string(s.handle) + ", " + std::to_string(tasks.sequences.size()) +
               " of " + std::to_string(tasks.poolSize) + " taken");
    }};

// (ped, x, y, z, move speed, time limit ms, arrival radius, 0, heading)
const Register walkTo{0x15D3A79D4E44B913, "task walk to and face", {"iffffifif"}, '-', [](Call& c) {
                          TaskStep s;
                          s.kind = TaskStep::Kind::WalkTo;
                          s.target = c.pos(1);
                          s.timeMs = c.i(5) > 0 ? static_cast<std::uint32_t>(c.i(5)) : 0;
                          s.within = c.f(6);
                          s.heading = c.f(8);
                          giveStep(c, s);
                      }};

// (ped, entity, ms, 0.0, 0.0, 0.0)
const Register turnTo{0x5AD23D40115353AC, "task turn to entity", {"iiifff"}, '-', [](Call& c) {
                          TaskStep s;
                          s.kind = TaskStep::Kind::TurnTo;
                          s.entity = c.i(1);
                          s.timeMs = c.i(2) > 0 ? static_cast<std::uint32_t>(c.i(2)) : 0;
                          giveStep(c, s);
                      }};

// (ped, scenario, x, y, z, heading, 2000, 1, 0, 0, -1.0, 0)
const Register scenarioAt{
    0x4D1F61FC34AF3CD1, "task scenario at position", {"iuffffiiiifi"}, '-', [](Call& c) {
        TaskStep s;
        s.kind = TaskStep::Kind::ScenarioAt;
        s.scenario = c.u(1);
        s.target = c.pos(2);
        s.heading = c.f(5);
        giveStep(c, s);
    }};

const Register close{0x39E72BC99E6360CB, "close task sequence", {"i"}, '-', [](Call& c) {
                         if (c.i(0) == 0) return c.note("no sequence");
                         TaskSequence* s = knownSequence(c, c.i(0), "closes");
                         if (s == nullptr) return;
                         TaskState& tasks = c.game.state<TaskState>();
                         if (tasks.building != s->handle)
                             return c.game.violation("closes task sequence " + std::to_string(s->handle) +
                                                     ", which is not open");
                         s->closed = true;
                         tasks.building = 0;
                         c.note(std::to_string(s->steps.size()) + " steps");
                     }};

// (ped, sequence): the ped takes a copy of the steps.
const Register perform{0x5ABA3986D90D8A3B, "perform task sequence", {"ii"}, '-', [](Call& c) {
                           if (c.i(1) == 0) return c.note("no sequence: the ped does nothing");
                           TaskSequence* s = knownSequence(c, c.i(1), "performs");
                           if (s == nullptr) return;
                           if (!s->closed)
                               return c.game.violation("performs task sequence " + std::to_string(s->handle) +
                                                       " before it was closed");
                           EntityState& world = entities(c.game);
                           if (world.find(c.i(0)) == nullptr)
                               return c.note("no ped " + std::to_string(c.i(0)));
                           Activity a;
                           a.kind = Activity::Kind::Sequence;
                           a.sequence = s->handle;
                           a.steps = s->steps;
                           a.neverEnds = sequenceNeverEndsStrikes(c.game);
                           std::string steps;
                           for (const TaskStep& step : s->steps)
                               steps += (steps.empty() ? "" : ", ") + step.describe();
                           startActivity(c.game, c.i(0), std::move(a));
                           c.note(describeEntity(world, c.i(0)) + ": " + steps);
                       }};

const Register progress{0x00A9010CFE1E3533, "task sequence progress", {"i"}, 'i', [](Call& c) {
                            c.ret(c.game.state<TaskState>().progressOf(c.i(0)));
                        }};

// (pointer to the handle): the slot goes back to the pool and the handle is set to 0. A ped
// performing it goes on.
const Register clear{0x3841422E9C488D8C, "clear task sequence", {"p"}, '-', [](Call& c) {
                         auto* handle = c.ptr<std::int32_t>(0);
                         if (handle == nullptr)
                             return c.game.violation("task sequence cleared without a handle");
                         if (*handle == 0) return c.note("no sequence");
                         if (knownSequence(c, *handle, "clears") == nullptr) return;
                         TaskState& tasks = c.game.state<TaskState>();
                         if (tasks.building == *handle) tasks.building = 0;
                         tasks.sequences.erase(*handle);
                         ++tasks.cleared;
                         c.note("sequence " + std::to_string(*handle) + ", " +
                                std::to_string(tasks.sequences.size()) + " of " +
                                std::to_string(tasks.poolSize) + " taken");
                         *handle = 0;
                     }};

} // namespace
} // namespace sim
