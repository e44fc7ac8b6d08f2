#pragma once

#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

int playCommand(const Args& args);
int checkCommand(const Args& args);
int hashCommand(const Args& args);
int mapCommand(const Args& args);
int soakCommand(const Args& args);
int replayCommand(const Args& args);

// The shipped data folder, as built in; the play and check commands default to it.
std::string defaultDataFolder();

} // namespace tool
