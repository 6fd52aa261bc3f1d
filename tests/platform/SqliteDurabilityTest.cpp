#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/DiskImageVfs.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/ScratchDir.h"

using namespace df;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Durability : ::testing::Test {
    ScratchDir scratch{"deskforge-durable"};
    fs::path dir = scratch.path;
    std::string path = (dir / "data" / "prefs.sqlite").string();
    Log log;
    double now = 0.0;  // the store's real time, moved by the test

    std::unique_ptr<SqlitePreferenceStore> Open(const std::string& at) {
        auto store = SqlitePreferenceStore::Open(at, log);
        store->SetClock([this] { return now; });
        return store;
    }
};

}  // namespace

// Frames at 60 a second, each writing the frame's number, with a stretch of frames that write
// nothing and bursts of saves; a power cut at many moments must keep all but the last second and
// a frame, and the disk is asked to sync at most once in any second.
TEST_F(Durability, APowerCutLosesAtMostTheLastSecondAndTheDiskSyncsAtMostOnceASecond) {
    DiskImageVfs disk;
    auto store = Open(path);
    const std::string data = (dir / "data").string();
    constexpr int kFrames = 60 * 8;
    constexpr int kIdleFrom = 60 * 4 + 7, kIdleTo = 60 * 6 + 30;  // a pause: nothing is written
    int lastWritten = -1;
    int cuts = 0;
    double worstLoss = 0.0;
    int syncsAtSecond = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        now = frame / 60.0;
        if (frame % 60 == 0) {
            const int syncs = disk.Syncs(data);
            // The first second also makes the file: its table, its first checkpoint.
            if (frame > 60) {
                EXPECT_LE(syncs - syncsAtSecond, 1) << "in the second before " << now;
            }
            syncsAtSecond = syncs;
        }
        if (frame < kIdleFrom || frame >= kIdleTo) {
            store->SetInt("Frame", frame);
            lastWritten = frame;
        }
        store->Commit();
        // A player pausing and resuming again and again asks for a sync each time.
        if (frame % 50 == 10)
            for (int i = 0; i < 5; ++i) store->Save();
        // Cuts at moments that fall on every part of the second, the first frames included.
        if (frame % 37 != 3) continue;
        const std::string after = (dir / ("cut-" + std::to_string(frame))).string();
        disk.PowerCut(data, after);
        auto survivor = SqlitePreferenceStore::Open(after + "/prefs.sqlite", log);
        const int kept = survivor->GetInt("Frame", -1);
        ASSERT_GE(kept, 0) << "a power cut at frame " << frame << " took the whole company";
        const double loss = (lastWritten - kept) / 60.0;
        worstLoss = std::max(worstLoss, loss);
        EXPECT_LE(loss, SqlitePreferenceStore::kSyncSeconds + 1.0 / 60 + 1e-9) << "cut at frame " << frame;
        ++cuts;
    }
    EXPECT_GT(cuts, 12);
    RecordProperty("worst_loss_seconds", std::to_string(worstLoss));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A disk with no room left at the start: SQLite cannot make the -shm or write the -wal. The
// company still shows, read-only, with the reason, and its files stay as they were.
TEST_F(Durability, AFullDiskAtTheStartOpensTheCompanyReadOnly) {
    for (const bool withWal : {false, true}) {
        SCOPED_TRACE(withWal ? "with a -wal left by a killed run" : "the file alone");
        fs::remove_all(dir / "data");
        {
            auto store = Open(path);
            store->SetInt("Revenue", 4321);
        }
        if (withWal) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET ival = 5432 WHERE key = 'Revenue'", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
        }
        fs::remove(path + "-shm");
        const std::string before = Bytes(path);
        DiskImageVfs disk;
        disk.FullDisk((dir / "data").string());
        auto store = Open(path);
        EXPECT_EQ(store->GetInt("Revenue", 0), withWal ? 5432 : 4321);
        EXPECT_FALSE(store->Persistent());
        EXPECT_NE(store->SaveProblem().find("cannot be written"), std::string::npos) << store->SaveProblem();
        store->SetInt("Revenue", 1);
        store->Commit();
        EXPECT_EQ(store->GetInt("Revenue", 0), 1);
        store.reset();
        EXPECT_EQ(Bytes(path), before);
    }
}

TEST_F(Durability, ARemovedKeyIsGoneAfterARestart) {
    auto store = Open(path);
    store->SetInt("ProjectPrice:3", 250);
    store->SetString("Project:3 timeline", "kept");
    store->Commit();
    store->Remove("ProjectPrice:3");
    store->Remove("never stored");
    EXPECT_FALSE(store->HasKey("ProjectPrice:3"));
    store->Commit();
    store.reset();
    store = Open(path);
    EXPECT_FALSE(store->HasKey("ProjectPrice:3"));
    EXPECT_EQ(store->GetInt("ProjectPrice:3", 30), 30);
    EXPECT_EQ(store->GetString("Project:3 timeline", ""), "kept");
    // Removed and written again in one frame: the write stands.
    store->Remove("Project:3 timeline");
    store->SetInt("Project:3 timeline", 7);
    store.reset();
    store = Open(path);
    EXPECT_EQ(store->GetInt("Project:3 timeline", 0), 7);
}
