// libFuzzer target: id lists as a damaged store could hold them, one per input line, through every
// operation on them. An entry that parses must be an id in the form the game writes; removing an
// entry leaves no copy of it, nothing else, and a list in the written form. Any failed check
// aborts, which libFuzzer reports with the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/EachLine.h"
#include "state/IdList.h"

using namespace df::game;

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

// A list as the game writes it: ids, each followed by one ",".
bool Written(const std::string& list) {
    const std::vector<std::string> entries = IdList::Split(list);
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].empty()) return false;
    return entries.back().empty();
}

void CheckList(std::string_view list) {
    const std::vector<std::string> entries = IdList::Split(list);
    std::string joined;
    int ids = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        joined += (i ? "," : "") + entries[i];
        if (const auto id = IdList::Parse(entries[i])) {
            ++ids;
            Require(*id >= 0 && std::to_string(*id) == entries[i]);
        }
    }
    Require(joined == list);
    Require(IdList::Count(list) == ids);

    // Only a few removals per list: a long input must not make one run take seconds.
    size_t tried = 0;
    for (const std::string& entry : entries) {
        if (entry.empty() || ++tried > 8) continue;
        Require(IdList::Contains(list, entry));
        const std::string without = IdList::Without(list, entry);
        Require(!IdList::Contains(without, entry) && Written(without));
        Require(IdList::Without(without, entry) == without);
        size_t kept = 0, copies = 0;
        for (const std::string& e : entries) {
            if (e.empty()) continue;
            (e == entry ? copies : kept) += 1;
        }
        Require(copies > 0 && IdList::Split(without).size() == kept + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EachLine(data, size, CheckList);
    return 0;
}
