// Reading a played session as text: its log's messages and what the player saw, line by line.
#pragma once

#include "tools/play_session.h"

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

std::vector<std::string> lines(const std::string& text);
// The log's messages without their time stamps.
std::vector<std::string> messages(const std::string& log);
// What the player saw, without the game times.
std::vector<std::string> seen(const tool::SessionResult& r);

// The first index at or after `from` of a line equal to `text` (or starting with `prefix`);
// list.size() when there is none.
std::size_t indexOf(const std::vector<std::string>& list, const std::string& text, std::size_t from = 0);
std::size_t indexStarting(const std::vector<std::string>& list, const std::string& prefix,
                          std::size_t from = 0);
std::size_t count(const std::vector<std::string>& list, const std::string& text);
std::size_t countStarting(const std::vector<std::string>& list, const std::string& prefix,
                          std::size_t from = 0);

} // namespace testing_support
