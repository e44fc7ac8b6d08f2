// What rillstone_record fails a steady frame for: a read asked again with no wait between, a
// prompt flag written to the value the prompt holds.
#include "record/call_checks.h"

#include "host/ops/entities.h"
#include "host/ops/math.h"
#include "host/ops/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills just the first result slot. For a prompt creation that slot is the handle, so call(begin,
// {}, 40) stands for a creation that returned 40, and later calls name the prompt by passing 40 as
// their first argument.
bench::RecordedCall call(std::uint64_t hash, std::vector<std::uint64_t> args, std::uint64_t result = 0) {
    bench::RecordedCall c;
    c.hash = hash;
    c.args = std::move(args);
    c.result[0] = result;
    return c;
}

// A wait takes up an index like a call does: in begin, enabled, wait, enabled, the repeated write
// is entry 3.
bench::RecordedCall wait() {
    bench::RecordedCall c;
    c.isWait = true;
    return c;
}

// The faults a sequence of calls gives, by the index of the entry that made each.
std::vector<std::size_t> faultsOf(const std::vector<bench::RecordedCall>& calls) {
    // New for each sequence, so reads and flag values remembered from one case cannot cause a
    // fault in the next.
    bench::CallChecks checks;
    for (const bench::RecordedCall& c : calls) {
        if (c.isWait)
            checks.onWait();
        else
            checks.onCall(c);
    }
    std::vector<std::size_t> at;
    for (const bench::CallChecks::Fault& f : checks.faults())
        at.push_back(f.entry);
    return at;
}

TEST(CallChecks, FailsWhatAFrameNeedNotAsk) {
    const std::uint64_t exists = rs::ops::entityExists.hash;
    const std::uint64_t random = rs::ops::randomIntBetween.hash;
    const std::uint64_t begin = rs::ops::beginPrompt.hash;
    const std::uint64_t enabled = rs::ops::setPromptEnabled.hash;
    const std::uint64_t visible = rs::ops::setPromptVisible.hash;
    const std::uint64_t remove = rs::ops::deletePrompt.hash;
    struct Case {
        const char* what;
        std::vector<bench::RecordedCall> calls;
        std::vector<std::size_t> faults;
    };
    // Each row that gives a fault has near twins that must not: another argument, a wait in
    // between, a call whose repeat is meant to give a new value. Deleting prompt 40 must also drop
    // its remembered flags, or the write after the second creation would count as a repeat.
    const std::vector<Case> cases = {
        {"a read once", {call(exists, {7})}, {}},
        {"the same read twice", {call(exists, {7}), call(exists, {7})}, {1}},
        {"the same read of another entity", {call(exists, {7}), call(exists, {8})}, {}},
        {"the same read after a wait", {call(exists, {7}), wait(), call(exists, {7})}, {}},
        {"a maker asked twice", {call(random, {1, 6}), call(random, {1, 6})}, {}},
        {"flags first written after creation",
         {call(begin, {}, 40), call(enabled, {40, 0}), call(visible, {40, 0})},
         {}},
        {"a flag written to its value",
         {call(begin, {}, 40), call(enabled, {40, 0}), wait(), call(enabled, {40, 0})},
         {3}},
        {"a flag changed", {call(begin, {}, 40), call(visible, {40, 0}), call(visible, {40, 1})}, {}},
        {"a prompt made anew under the same handle",
         {call(begin, {}, 40), call(visible, {40, 1}), call(remove, {40}), call(begin, {}, 40),
          call(visible, {40, 1})},
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(faultsOf(c.calls), c.faults) << c.what;
}

} // namespace
