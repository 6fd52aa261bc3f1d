/*
 * Fills a Process::Services for tests, with a clock that stands still until it is set and files
 * held in one map keyed by full path. Folders exist only as prefixes of those paths, so a write
 * needs no folder made first and a listing scans the whole map.
 */
#include "platform/fake/TestServices.h"

#include "platform/audio/Sound.h"
#include "platform/core/Random.h"
#include "platform/headless/FakeAdsSdk.h"
#include "platform/headless/HeadlessScreen.h"
#include "platform/services/Links.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace df {

std::string FixedClock::MonthName(int month) const {
    static const char* const kNames[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    // Months count from 1: 12 reads kNames[11], while 0 or 13 gives an empty string.
    return (month >= 1 && month <= 12) ? kNames[month - 1] : "";
}

bool MemoryFiles::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A second write to a path replaces its earlier bytes whole.
    files_[path] = bytes;
    return true;
}

std::vector<std::string> MemoryFiles::List(const std::string& folder, const std::string& pattern) const {
    std::vector<std::string> found;
    // The slash keeps siblings out: listing /data must not match /database/a.txt.
    const std::string prefix = folder + "/";
    for (const auto& [path, bytes] : files_) {
        if (path.rfind(prefix, 0) != 0) continue;
        const std::string rest = path.substr(prefix.size());
        if (rest.find('/') != std::string::npos) continue;  // only directly in the folder
        // The pattern is tried on the bare name, but the full path is returned, ready for Exists
        // or Delete, in the map's sorted order.
        if (MatchesPattern(rest, pattern)) found.push_back(path);
    }
    return found;
}

Process::Services MakeTestServices(uint64_t seed, std::unique_ptr<PreferenceStore> store) {
    Process::Services s;
    s.store = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
    s.random = std::make_unique<SeededRandom>(seed);
    s.clock = std::make_unique<FixedClock>();
    s.files = std::make_unique<MemoryFiles>();
    s.links = std::make_unique<RecordingLinkOpener>();
    s.share = std::make_unique<RecordingShareSheet>();
    s.sound = std::make_unique<RecordingSoundDevice>();

    // The screen a share captures.
    s.screen = std::make_unique<HeadlessScreen>();

    // The ads SDK.
    s.ads = std::make_unique<FakeAdsSdk>();
    return s;
}

}  // namespace df
