#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace df::game {

// Id lists ("Project_Ids:" and each employee's "EmployeeProject:" key): decimal ids in the order
// they were added, each followed by one ",": projects 4 and 7 are "4,7,". The empty text is the
// empty list.
namespace IdList {

// The text split at every ",", empty entries included, so an entry keeps its position (the rows of
// the project list are placed by it). "4,7," gives "4", "7", "".
std::vector<std::string> Split(std::string_view list);

// The id an entry stands for; nothing for an empty entry or one that is not a decimal id as the
// game writes them (no sign, no leading zero). Readers skip such entries: the game never writes
// them, but a damaged store must not stop it.
std::optional<int> Parse(std::string_view entry);

// Whether an entry equal to id (as text) is in the list.
bool Contains(std::string_view list, std::string_view id);

// The list with every entry equal to id removed, and empty entries dropped; '7' leaves '17' alone.
std::string Without(std::string_view list, std::string_view id);

// The number of entries that are ids.
int Count(std::string_view list);

}  // namespace IdList

}  // namespace df::game
