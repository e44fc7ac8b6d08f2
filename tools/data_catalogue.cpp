/*
 * Holds the lists of keys, tutorials and finds that the checks go by. Each list is built once, at
 * the first call, and then handed out by const reference, so pointers into it stay good. The
 * general, tutorial and text lists begin with entries written by hand and are topped up with the
 * names read from the sources. The text list also draws on the tutorial list, so asking for it
 * builds both.
 */
#include "tools/data_catalogue.h"

#include "sim/core_state.h"
#include "tools/read_keys.h"

#include <algorithm>

namespace tool {

namespace {

// A key already listed keeps its kind, fallback and description. The search covers the keys just
// added too, so a name found twice goes in once. Added keys have an empty fallback.
void addMissing(std::vector<KeyInfo>& keys, const std::vector<std::string>& found, ValueKind kind,
                const char* use) {
    for (const std::string& key : found)
        if (findKey(keys, key) == nullptr) keys.push_back({key, kind, "", use});
}

} // namespace

const std::vector<KeyInfo>& settingsKeys() {
    static const std::vector<KeyInfo> keys = {
        {"DevTools", ValueKind::Flag, "0", "1 lets F2 switch the developer mode"},
        {"BlipsMode", ValueKind::Int, "1", "2 shows only the spots in the player's map region"},
    };
    return keys;
}

const std::vector<KeyInfo>& generalMetaKeys() {
    static const std::vector<KeyInfo> keys = [] {
        std::vector<KeyInfo> k = {
            {"batch_material_decreament", ValueKind::Float, "0.2", "the cradle's material one pan pass uses"},
            {"robbery.min_cash_cents", ValueKind::Int, "1500", "the least cash the robbers demand, in cents"},
            {"robbery.max_cash_cents", ValueKind::Int, "2000", "the most cash the robbers demand, in cents"},
            {"robbery.robber_wait_time_before_attack", ValueKind::Int, "6",
             "seconds the player has to surrender"},
            {"robbery.leader_despawn_distance", ValueKind::Int, "200",
             "metres at which the fleeing leader gets away"},
        };
        // These come in as Text, which the number checks pass over: a key whose value should be
        // checked as a number needs its own entry above.
        addMissing(k, generalMetaKeysReadInSources(), ValueKind::Text, "a tuning value");
        return k;
    }();
    return keys;
}

const std::vector<std::string>& tutorialNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"how_to_1",    "how_to_2",        "how_to_3",       "bucket_is_full",
                                      "water_depth", "out_of_material", "activity_nearby"};
        // New names go to the end, so the order of those written above stays as it is.
        for (const std::string& name : tutorialsTriggeredInSources())
            if (std::find(n.begin(), n.end(), name) == n.end()) n.push_back(name);
        return n;
    }();
    return names;
}

const std::vector<KeyInfo>& langKeys() {
    static const std::vector<KeyInfo> keys = [] {
        std::vector<KeyInfo> k = {
            {"prompts.create_station", ValueKind::Text, "", "the label of the prompt that sets up a station"},
            {"prompts.bucket", ValueKind::Text, "", "the bucket's prompt title and map blip"},
            {"prompts.pick_up", ValueKind::Text, "",
             "the label of the bucket's and the pan's pick-up prompt"},
            {"prompts.drop", ValueKind::Text, "", "the label of the bucket's set-down prompt"},
            {"prompts.fill", ValueKind::Text, "", "the label of the bucket's fill prompt"},
            {"prompts.pour", ValueKind::Text, "", "the label of the bucket's pour prompt"},
            {"prompts.gold_pan", ValueKind::Text, "", "the pan's prompt title and the cradle's map blip"},
            {"prompts.sweep", ValueKind::Text, "", "the label of the pan's sweep prompt"},
            {"prompts.leave", ValueKind::Text, "", "the label of the pan's stop prompt"},
            {"prompts.surrender", ValueKind::Text, "", "the label of the surrender prompt in a hold-up"},
            {"prompts.reach_for_weapon", ValueKind::Text, "", "the label of a hidden prompt in a hold-up"},
            {"blips.rillstone", ValueKind::Text, "", "the name of each spot's map blip"},
            {"tutorial.inventory_item_could_not_be_added", ValueKind::Notice, "",
             "the notice shown when a find does not fit in the inventory"},
        };
        // Each tutorial name becomes a key such as "tutorial.how_to_1". This runs before the keys
        // from the sources are added, as the first entry wins and these must stay HelpText and not
        // turn into Text.
        for (const std::string& name : tutorialNames())
            k.push_back(
                {"tutorial." + name, ValueKind::HelpText, "", "the help message of the tutorial " + name});
        addMissing(k, langKeysReadInSources(), ValueKind::Text, "a text the player sees");
        return k;
    }();
    return keys;
}

// Matches the whole key, case included, and gives null when there is none. The pointer leads into
// the caller's vector, so it lasts only as long as that vector lives and does not grow.
const KeyInfo* findKey(const std::vector<KeyInfo>& keys, std::string_view key) {
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const KeyInfo& k) { return k.key == key; });
    return it == keys.end() ? nullptr : &*it;
}

const std::vector<RewardItem>& rewardItems() {
    static const std::vector<RewardItem> items = {
        {"provision_gold_nugget", "gold nugget"},
        {"provision_goldtooth", "gold tooth"},
        {"provision_silvertooth", "silver tooth"},
        {"provision_pebble", "pebble, worth nothing"},
    };
    return items;
}

// The cast makes the upper half of the 32-bit range negative: a hash of 4294967295 gives "-1", and
// 5 stays "5".
std::string rewardKey(const char* itemName) {
    return std::to_string(static_cast<std::int32_t>(sim::joaat(itemName)));
}

} // namespace tool
