#include "state/IdList.h"

#include <charconv>

namespace df::game {

namespace IdList {

std::vector<std::string> Split(std::string_view list) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) {
            entries.emplace_back(list.substr(start));
            return entries;
        }
        entries.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

std::optional<int> Parse(std::string_view entry) {
    if (entry.empty()) return std::nullopt;
    for (char c : entry)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    if (error != std::errc() || end != entry.data() + entry.size()) return std::nullopt;
    // Only the form the game writes: "07" would advance project 7 but never match it when the
    // finished project is taken out of the lists, and would be paid on every tick.
    if (entry.size() > 1 && entry[0] == '0') return std::nullopt;
    return value;
}

bool Contains(std::string_view list, std::string_view id) {
    for (const std::string& entry : Split(list))
        if (!entry.empty() && entry == id) return true;
    return false;
}

std::string Without(std::string_view list, std::string_view id) {
    std::string result;
    for (const std::string& entry : Split(list)) {
        if (entry.empty() || entry == id) continue;
        result += entry;
        result += ',';
    }
    return result;
}

int Count(std::string_view list) {
    int count = 0;
    for (const std::string& entry : Split(list))
        if (Parse(entry)) ++count;
    return count;
}

}  // namespace IdList

}  // namespace df::game
