/*
 * Checks a session's calls one at a time as they arrive and keeps a fault for each needless one.
 * Prompt calls update a table of flags by handle, which lasts across waits; other calls that only
 * read are compared with the reads since the last wait. Calls and waits both advance the entry
 * number, so a fault points at its place in the recording.
 */
#include "call_checks.h"

#include "host/ops/entities.h"
#include "host/ops/inventory.h"
#include "host/ops/map.h"
#include "host/ops/math.h"
#include "host/ops/peds.h"
#include "host/ops/prompts.h"
#include "host/ops/propsets.h"
#include "host/ops/scenarios.h"
#include "host/ops/text.h"
#include "sim/operations.h"

#include <algorithm>
#include <sstream>

namespace bench {

namespace {

// Operations with an answer that make or change something, or draw: asked twice, they are two
// different requests.
bool makesSomething(std::uint64_t hash) {
    // An operation with an answer that is not listed here counts as a read, so a new one that
    // creates or changes something must be added or its repeats become faults.
    static const std::uint64_t makers[] = {
        rs::ops::randomIntBetween.hash,    rs::ops::createBlipAt.hash,
        rs::ops::createBlipOnEntity.hash,  rs::ops::createPedAt.hash,
        rs::ops::createObjectAt.hash,      rs::ops::createPedGroup.hash,
        rs::ops::beginPrompt.hash,         rs::ops::createPropsetAt.hash,
        rs::ops::createEntityList.hash,    rs::ops::listPropsetEntities.hash,
        rs::ops::firstListItem.hash,       rs::ops::createScenarioPoint.hash,
        rs::ops::addItemsToInventory.hash, rs::ops::removeItemsFromInventory.hash,
        rs::ops::literalText.hash,
    };
    return std::find(std::begin(makers), std::end(makers), hash) != std::end(makers);
}

// An operation the simulator does not know is not a read, so its repeats go unreported.
bool isRead(std::uint64_t hash) {
    const sim::Operation* op = sim::findOperation(hash);
    return op != nullptr && op->result != '-' && !makesSomething(hash);
}

const char* nameOf(std::uint64_t hash) {
    const sim::Operation* op = sim::findOperation(hash);
    return op != nullptr ? op->name : "?";
}

// Counts the entry on every way out of onCall.
struct Finally {
    // A reference, so the destructor advances the owner's counter after the body has run; fail()
    // still sees the current call's own index, 0 for the first.
    std::size_t& entries;
    ~Finally() { ++entries; }
};

} // namespace

void CallChecks::fail(const RecordedCall& call, const std::string& what) {
    std::ostringstream text;
    text << nameOf(call.hash) << " 0x" << std::hex << call.hash << std::dec << "(";
    for (std::size_t k = 0; k < call.args.size(); ++k)
        text << (k ? ", " : "") << call.args[k];
    text << "): " << what;
    faults_.push_back(Fault{entries_, text.str()});
}

void CallChecks::onCall(const RecordedCall& call) {
    const Finally next{entries_};
    const auto handle = static_cast<std::int32_t>(call.args.empty() ? 0 : call.args[0]);
    if (call.hash == rs::ops::beginPrompt.hash) {
        // Begins afresh even if the handle was used before, so old values are not held against the
        // new prompt.
        promptFlags_[static_cast<std::int32_t>(call.result[0])] = Flags{};
        return;
    }
    if (call.hash == rs::ops::deletePrompt.hash) {
        promptFlags_.erase(handle);
        return;
    }
    if ((call.hash == rs::ops::setPromptEnabled.hash || call.hash == rs::ops::setPromptVisible.hash) &&
        call.args.size() == 2) {
        // A handle not seen yet gets an entry with both flags at -1, so its first write never
        // matches.
        Flags& flags = promptFlags_[handle];
        int& held = call.hash == rs::ops::setPromptEnabled.hash ? flags.enabled : flags.visible;
        // Any nonzero argument counts as 1, so writing 5 after 1 is a repeat.
        const int value = call.args[1] != 0 ? 1 : 0;
        if (held == value) fail(call, "the prompt's flag already holds this value");
        held = value;
        return;
    }
    if (!isRead(call.hash)) return;
    for (const Read& earlier : readsThisStretch_)
        if (earlier.hash == call.hash && earlier.args == call.args) {
            fail(call, "the same read again with no wait between");
            // One fault per call is enough. The repeat is stored as well, so three equal reads
            // give two faults, not three.
            break;
        }
    readsThisStretch_.push_back(Read{call.hash, call.args});
}

void CallChecks::onWait() {
    ++entries_;
    // Time may pass during a wait and answers may change, so earlier reads no longer count.
    readsThisStretch_.clear();
}

} // namespace bench
