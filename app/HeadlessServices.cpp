#include "app/HeadlessServices.h"

#include "app/SessionClock.h"
#include "platform/audio/Sound.h"
#include "platform/core/Random.h"
#include "platform/headless/FakeAdsSdk.h"
#include "platform/headless/FakeAndroid.h"
#include "platform/headless/HeadlessScreen.h"
#include "platform/posix/FolderLock.h"
#include "platform/posix/PosixFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/services/Links.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace app {

std::string StorePath(const std::string& dataFolder) {
    return dataFolder + "/prefs.sqlite";
}

namespace {

// The store, and its backup of the day when it has none yet: a save the game itself spoilt (or a
// player's regret) can be taken back to the start of any of the last days played.
std::unique_ptr<df::PreferenceStore> OpenStore(const std::string& path, df::Log& log) {
    auto store = df::SqlitePreferenceStore::Open(path, log);
    const df::SystemClock clock;
    store->KeepDailyBackup(df::FormatDateTime(clock.Now(), "yyyy-MM-dd", clock));
    return store;
}

}  // namespace

df::Process::Services MakeHeadlessServices(const std::string& dataDir, uint64_t seed,
                                           std::unique_ptr<df::FolderLock>* lock) {
    df::Process::Services s;
    s.log = std::make_unique<df::Log>();
    auto files = std::make_unique<df::PosixFiles>(dataDir);
    // A folder where no lock file can be made (read-only) cannot be saved to either; the store
    // says so itself.
    if (lock) *lock = df::FolderLock::Take(files->DataFolder());
    if (lock && (*lock)->Status() == df::FolderLock::State::Busy)
        s.store = std::make_unique<df::MemoryPreferenceStore>();
    else
        s.store = OpenStore(StorePath(files->DataFolder()), *s.log);
    s.files = std::move(files);
    s.random = std::make_unique<df::SeededRandom>(seed);
    s.clock = std::make_unique<SessionClock>(std::make_unique<df::SystemClock>());
    s.links = std::make_unique<df::RecordingLinkOpener>();
    s.share = std::make_unique<df::RecordingShareSheet>();
    s.sound = std::make_unique<df::RecordingSoundDevice>();

    // The screen a share captures.
    s.screen = std::make_unique<df::HeadlessScreen>();

    // The ads SDK and the phone, which a script tells what to report.
    s.ads = std::make_unique<df::FakeAdsSdk>();
    s.android = std::make_unique<df::FakeAndroid>();
    return s;
}

HeadlessGame::Relaunch ReopenStore(std::string path) {
    return [path = std::move(path)](std::unique_ptr<df::PreferenceStore> store,
                                    df::Log& log) -> std::unique_ptr<df::PreferenceStore> {
        store.reset();
        return OpenStore(path, log);
    };
}

}  // namespace app
