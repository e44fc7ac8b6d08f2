// Help messages that explain each step of the activity, remembered in TutorialFlags.dat once
// seen.
#pragma once

#include <string_view>

namespace rs {

// Shows the Lang.dat text "tutorial." + name for 10 s. A tutorial already seen comes back only
// one time in six unless forced. Outside the developer mode it is then recorded as seen and the
// flags file is written.
void triggerTutorial(std::string_view name, bool force);

} // namespace rs
