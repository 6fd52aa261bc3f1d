#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/ScratchDir.h"

using namespace df;
namespace fs = std::filesystem;

namespace {

constexpr size_t kPage = 4096;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

uint32_t Be(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

std::string Garbage(std::string b, size_t page) {
    for (size_t i = 0; i < kPage; ++i) b[(page - 1) * kPage + i] = static_cast<char>((i * 37 + 11) % 256);
    return b;
}

struct Salvage : ::testing::Test {
    ScratchDir scratch{"deskforge-salvage"};
    fs::path dir = scratch.path;
    std::string path = (dir / "prefs.sqlite").string();
    Log log;
};

}  // namespace

// A company of 1200 entries, one frame each, then one kind of damage. Whatever the b-tree walk
// cannot reach is read page by page; the player's notice counts what came back and what did not.
TEST_F(Salvage, APageLostAnywhereCostsOnlyTheRowsOnIt) {
    constexpr int kEntries = 1200;
    struct Case {
        const char* damage;
        // The damaged bytes, given the file and the table's root page.
        std::function<std::string(const std::string&, uint32_t)> apply;
        int atLeastKept;
        bool lostCounted;
    };
    // The first leaf of the table: the left child of the root's first cell.
    auto firstLeaf = [](const std::string& b, uint32_t root) {
        const size_t at = (root - 1) * kPage;
        return Be(b, at + Be(b, at + 12, 2), 4);
    };
    const Case cases[] = {
        {"the first page (header and schema)", [](const std::string& b, uint32_t) { return Garbage(b, 1); },
         kEntries, false},
        {"the table's root", [](const std::string& b, uint32_t root) { return Garbage(b, root); }, kEntries,
         true},
        {"the table's first leaf",
         [&](const std::string& b, uint32_t root) { return Garbage(b, firstLeaf(b, root)); }, kEntries - 300,
         true},
        {"the second half", [](const std::string& b, uint32_t) { return b.substr(0, b.size() / 2); }, 450,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        for (const auto& leftover :
             std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator{}))
            fs::remove(leftover);
        {
            auto store = SqlitePreferenceStore::Open(path, log);
            for (int i = 0; i < kEntries; ++i) {
                store->SetInt("k" + std::to_string(i), i * 7);
                store->Commit();
            }
        }
        const uint32_t root = static_cast<uint32_t>(
            std::stoul(Query(path, "SELECT rootpage FROM sqlite_master WHERE name = 'prefs'")));
        Put(path, c.apply(Bytes(path), root));
        log.Clear();

        auto store = SqlitePreferenceStore::Open(path, log);
        ASSERT_TRUE(store->Persistent());
        int kept = 0;
        for (int i = 0; i < kEntries; ++i) {
            const std::string key = "k" + std::to_string(i);
            if (!store->HasKey(key)) continue;
            ++kept;
            EXPECT_EQ(store->GetInt(key, -1), i * 7) << key;
        }
        EXPECT_GE(kept, c.atLeastKept);
        const PreferenceStore::Repairs repairs = store->Repaired();
        EXPECT_TRUE(repairs.salvaged);
        EXPECT_EQ(repairs.kept, static_cast<size_t>(kept));
        EXPECT_EQ(repairs.lostCounted, c.lostCounted);
        if (c.lostCounted) {
            EXPECT_EQ(repairs.lost, static_cast<size_t>(kEntries - kept));
        }
        EXPECT_LE(repairs.lost, static_cast<size_t>(kEntries - kept));
        // Half the file gone: the key index's surviving pages still name many of the lost rows.
        if (!c.lostCounted && kept < kEntries) {
            EXPECT_GT(repairs.lost, 0u);
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        RecordProperty(c.damage, log.Lines()[0]);
        EXPECT_NE(log.Lines()[0].find(std::to_string(kept) + " entries still read"), std::string::npos)
            << log.Lines()[0];
        store.reset();
        store = SqlitePreferenceStore::Open(path, log);
        EXPECT_FALSE(store->Repaired().salvaged);
        EXPECT_EQ(store->HasKey("k" + std::to_string(kEntries - 1)), kept == kEntries || c.atLeastKept > 450);
    }
}

// A value stored under another type than the game reads it as (a string where money should be)
// reads as its default, is counted for the player's notice, and its original is kept aside in a
// moved-aside copy before the game's next write replaces it.
TEST_F(Salvage, AValueOfTheWrongTypeIsCountedAndItsOriginalKeptAsideBeforeItIsOverwritten) {
    {
        auto store = SqlitePreferenceStore::Open(path, log);
        store->SetString("Revenue", "garbage");
        store->SetInt("Level", 1);
        store->SetString("Other", "fine");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('Ranking', 9, 1, NULL, NULL)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    log.Clear();

    auto store = SqlitePreferenceStore::Open(path, log);
    EXPECT_EQ(store->GetInt("Revenue", 6000), 6000);
    EXPECT_EQ(store->GetInt("Revenue", 6000), 6000);
    EXPECT_EQ(store->GetInt("Level", 0), 1);
    EXPECT_EQ(store->GetInt("Ranking", 65565), 65565);
    EXPECT_EQ(store->Repaired().reset, 2u);  // Revenue, and Ranking of an unknown type
    store->Commit();
    EXPECT_EQ(store->AsidePath(), "");  // nothing is written over yet: the originals are still in the file

    store->SetInt("Revenue", 7000);
    store->SetInt("Ranking", 65564);
    store->SetString("Other", "changed");
    store->Commit();
    ASSERT_NE(store->AsidePath(), "");
    EXPECT_EQ(store->AsidePath(), path + ".damaged-1");
    EXPECT_EQ(Query(store->AsidePath(), "SELECT sval FROM prefs WHERE key = 'Revenue'"), "garbage");
    EXPECT_EQ(Query(store->AsidePath(), "SELECT type FROM prefs WHERE key = 'Ranking'"), "9");
    EXPECT_EQ(Query(store->AsidePath(), "SELECT count(*) FROM prefs"), "2");
    EXPECT_EQ(Query(path, "SELECT ival FROM prefs WHERE key = 'Revenue'"), "7000");
    // A value the game itself wrote this run is its own, whatever it reads it as later.
    EXPECT_EQ(store->GetFloat("Other", 0.5f), 0.5f);
    EXPECT_EQ(store->Repaired().reset, 2u);
}

// Whatever the bytes, the page-by-page reading stays within them: a real header over noise, noise
// with a -wal of noise, pages of a real file shuffled.
TEST_F(Salvage, AnyBytesAreReadWithoutStrayingOutsideThem) {
    {
        auto store = SqlitePreferenceStore::Open(path, log);
        for (int i = 0; i < 300; ++i)
            store->SetString("k" + std::to_string(i), std::string(i * 13 % 900, 'v'));
    }
    const std::string real = Bytes(path);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 24; ++round) {
        std::string bytes = real;
        for (size_t i = round % 3 == 0 ? 100 : 0; i < bytes.size(); ++i)
            if (round % 3 != 2 || next() % 7 == 0) bytes[i] = static_cast<char>(next() >> 24);
        bytes.resize(next() % (bytes.size() + 1));
        std::string wal(next() % 20000, '\0');
        for (char& c : wal) c = static_cast<char>(next() >> 24);
        if (wal.size() >= 32) std::memcpy(&wal[0], "\x37\x7f\x06\x82\x00\x2d\xe2\x18\x00\x00\x10\x00", 12);
        Put(path, bytes);
        Put(path + "-wal", wal);
        auto store = SqlitePreferenceStore::Open(path, log);
        EXPECT_TRUE(store->Persistent());
        store.reset();
        for (const auto& leftover :
             std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator{}))
            fs::remove(leftover);
    }
}

// A damaged tree can answer a seek with a row it cannot read past, each search gaining one row id
// of 2^63 (found by the fuzzer). The walk gives up on it and the pages are read one by one.
TEST_F(Salvage, ATreeThatLeadsNowhereIsLeftToThePageReading) {
    const char* source = std::getenv("DESKFORGE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Put(path, Bytes(std::string(source) + "/fuzz/store-seeds/seek-before-start.sqlite"));
    auto store = SqlitePreferenceStore::Open(path, log);
    EXPECT_TRUE(store->Persistent());
    store->SetInt("Revenue", 7);
    EXPECT_EQ(store->GetInt("Revenue", 0), 7);
}
