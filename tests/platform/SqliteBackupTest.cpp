/*
 * Exercises the daily copies and the restore of the SQLite preference store on real files in a
 * scratch folder. KeepDailyBackup puts dated copies in a backups folder beside the save, and
 * Restore takes one back after checking it. Copies are opened as stores themselves to see what
 * they hold. The log is shared by these stores and must stay empty while backups go well.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/ScratchDir.h"

using namespace df;
namespace fs = std::filesystem;

namespace {

struct Backups : ::testing::Test {
    ScratchDir scratch{"deskforge-backups"};
    // Built from scratch, and path from dir, so the three must stay declared in this order.
    fs::path dir = scratch.path;
    std::string path = (dir / "prefs.sqlite").string();
    Log log;
    // Needs at least one backup made before, since the iterator throws if the folder is missing.
    // The names are sorted because a folder lists them in no fixed order.
    std::vector<std::string> Kept() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "backups"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(Backups, OneADayAndTheLastSevenAreKept) {
    auto store = SqlitePreferenceStore::Open(path, log);
    for (int day = 1; day <= 9; ++day) {
        store->SetInt("Revenue", day * 100);
        // Twice on a day: the day's first copy stands.
        store->KeepDailyBackup("2026-12-0" + std::to_string(day));
        store->SetInt("Revenue", day * 100 + 1);
        store->KeepDailyBackup("2026-12-0" + std::to_string(day));
    }
    // Nine days were kept in turn, so the copies of the 1st and 2nd have been dropped.
    EXPECT_EQ(Kept(), (std::vector<std::string>{"prefs-2026-12-03.sqlite", "prefs-2026-12-04.sqlite",
                                                "prefs-2026-12-05.sqlite", "prefs-2026-12-06.sqlite",
                                                "prefs-2026-12-07.sqlite", "prefs-2026-12-08.sqlite",
                                                "prefs-2026-12-09.sqlite"}));
    // Each a store of its own, whole without a -wal.
    const std::string copy = (dir / "backups" / "prefs-2026-12-05.sqlite").string();
    EXPECT_FALSE(fs::exists(copy + "-wal"));
    auto old = SqlitePreferenceStore::Open(copy, log);
    // Day 5 was copied at 500 and then set to 501; reading 500 shows that the second call left the
    // copy alone.
    EXPECT_EQ(old->GetInt("Revenue", 0), 500);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Backups, ARestoreTakesOnlyASaveOfThisGameAndKeepsTheOneItReplaces) {
    auto store = SqlitePreferenceStore::Open(path, log);
    store->SetInt("Revenue", 4321);
    store->SetString("Project_Ids:", "1,");
    // The copy takes in values set just before it, without a Commit. The changes below must all be
    // undone by the restore: one value altered, one key removed and one added.
    store->KeepDailyBackup("2026-12-24");
    store->SetInt("Revenue", 1);
    store->Remove("Project_Ids:");
    store->SetInt("Later", 5);
    store->Commit();

    fs::create_directories(dir / "a folder");
    std::ofstream(dir / "text.txt") << "not a save";
    // Opening a FIFO to read can wait for ever for a writer, so it has to be refused by its type
    // before it is opened.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // SQLite takes a file of no bytes for a valid empty database, so this one gets past the
    // reading and is refused for what it lacks.
    std::ofstream(dir / "empty.sqlite");
    const struct {
        std::string file;
        const char* refusal;
    } refused[] = {
        {(dir / "missing.sqlite").string(), "there is no file"},
        {(dir / "a folder").string(), "is not a regular file"},
        {(dir / "fifo").string(), "is not a regular file"},
        {path, "is the live save itself"},
        {path + "-wal", "is the live save itself"},
        {(dir / "text.txt").string(), "is not a readable save"},
        {(dir / "empty.sqlite").string(), "is not a save of this game"},
    };
    for (const auto& r : refused) {
        // A check alone and a real restore must refuse for the same reason.
        for (const bool onlyCheck : {true, false}) {
            const std::string why = store->Restore(r.file, onlyCheck);
            EXPECT_NE(why.find(r.refusal), std::string::npos) << r.file << ": " << why;
        }
    }
    EXPECT_EQ(store->GetInt("Revenue", 0), 1);
    // A refused restore stops before it sets the live save aside, so the first number is still
    // free.
    EXPECT_FALSE(fs::exists(dir / "backups" / "before-restore-1.sqlite"));

    const std::string day = (dir / "backups" / "prefs-2026-12-24.sqlite").string();
    EXPECT_EQ(store->Restore(day, true), "");
    EXPECT_EQ(store->GetInt("Revenue", 0), 1);
    EXPECT_EQ(store->Restore(day, false), "");
    EXPECT_EQ(store->GetInt("Revenue", 0), 4321);
    EXPECT_EQ(store->GetString("Project_Ids:", ""), "1,");
    EXPECT_FALSE(store->HasKey("Later"));
    // Closed and opened again, to show that the restored values are on disk and not just in the
    // open store.
    store.reset();
    store = SqlitePreferenceStore::Open(path, log);
    EXPECT_EQ(store->GetInt("Revenue", 0), 4321);
    EXPECT_FALSE(store->HasKey("Later"));
    // The save that was replaced is kept whole, with the key that the restore took out of the live
    // one.
    auto replaced = SqlitePreferenceStore::Open((dir / "backups" / "before-restore-1.sqlite").string(), log);
    EXPECT_EQ(replaced->GetInt("Later", 0), 5);
}
