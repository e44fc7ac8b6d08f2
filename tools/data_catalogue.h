// What the plug-in reads from each file of its folder: keys, the kind of value, the default at
// the place it is read and what it is for. The keys the sources read now (tools/read_keys.h)
// are always among them; the rest are those the station's interactions and the robbery read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

enum class ValueKind { Text, HelpText, Notice, Int, Float, Flag };

struct KeyInfo {
    std::string key;
    ValueKind kind = ValueKind::Text;
    std::string fallback; // the value used when the key is missing; empty for texts
    std::string use;      // what it is, in a few words: "the sweep prompt's label"
};

const std::vector<KeyInfo>& settingsKeys();
const std::vector<KeyInfo>& generalMetaKeys();
const std::vector<KeyInfo>& langKeys();
// The tutorials by name: the keys of TutorialFlags.dat, and "tutorial." + name in Lang.dat.
const std::vector<std::string>& tutorialNames();

const KeyInfo* findKey(const std::vector<KeyInfo>& keys, std::string_view key);

// The finds of the gold pan, in the order of their item names.
struct RewardItem {
    const char* name;
    const char* what;
};
const std::vector<RewardItem>& rewardItems();
// The key RewardsTable.dat uses for an item: its name hash as a signed decimal number.
std::string rewardKey(const char* itemName);

// Host limits on what the plug-in hands over.
inline constexpr std::size_t helpTextLimit = 499;
inline constexpr std::size_t noticeLimit = 199;

} // namespace tool
