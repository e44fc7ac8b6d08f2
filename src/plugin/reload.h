// F5 in the developer mode: the data files read again in the running game.
#pragma once

namespace rs {

// Reads Settings.ini, Lang.dat, GeneralMeta.dat, GoldStandLocations.dat and RewardsTable.dat
// again (TutorialFlags.dat stays as the plug-in keeps it). All or nothing: when one cannot be
// read, nothing changes and its first problem is shown and logged; when nothing changed,
// nothing happens. Otherwise the standing station is cleaned up, and the new texts, tuning,
// spots and rewards take effect at once. Refused while a robbery runs.
void reloadDataFiles();

} // namespace rs
