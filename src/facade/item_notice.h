// The notice when an item does not fit in the player's inventory, as Lang.dat words it.
#pragma once

#include <cstdint>

namespace rs {

// Shown as a help message for 5 s: the notice's one "%s" replaced by the item's name, every
// other byte as written, cut to what the host shows.
void showItemNotAddedNotice(std::uint32_t itemHash);

} // namespace rs
