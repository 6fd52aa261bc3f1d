/*
 * Drives the SQLite-backed preference store against real files in a temporary folder and checks
 * what a player would find after crashes, damage, locks and unwritable folders. A typical test
 * writes through the store, closes it, inspects or harms the file with plain file access or a
 * second SQLite connection, then opens the store again and compares values, log lines and the
 * files moved aside. The fixture's path and log are shared by each store a test opens through it,
 * so log lines add up across reopenings unless the test clears them. A store has to be closed
 * before its file is altered or its -wal is expected to be gone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/store/MemoryPreferenceStore.h"

using namespace df;
namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string, the same as an empty file, so
// a test that cares about the difference must check fs::exists first.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the bytes are
// in place before a store opens the file. Old contents are dropped, not overlaid. A missing parent
// folder raises no error here.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies the bit pattern instead of converting the number, which is how a test gets values that
// are awkward to write as literals: FromBits(1u) is the smallest positive denormal, not 1.0f.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Floats are compared through their bits because == is wrong for a round trip: a NaN never equals
// itself, and -0.0f equals 0.0f although the sign was lost.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Runs SQL on a file directly. leaveWal keeps the connection from folding its -wal into the file on
// close, as a crashed writer would leave it.
void RawSql(const std::string& path, const std::string& sql, bool leaveWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // This has to be set before the close below, since closing the last connection is what folds
    // the -wal into the file and deletes it.
    if (leaveWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocated the message, so SQLite must free it; with no error the pointer is still
    // null and the call does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Returns the first column of the first row as text, so a count of two comes back as "2". It reads
// through a connection of its own and therefore sees just what has been committed to the file, not
// what a store still holds in memory. A failed open, a bad query or an empty result gives an empty
// string.
std::string RawText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The statement goes before the connection: sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// Gives each test a fresh folder and log. The path is an ordinary member that a test may change
// before calling Open, as those needing a missing or blocked folder do.
struct SqliteStoreTest : ::testing::Test {
    fs::path dir;
    std::string path;
    Log log;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "deskforge-store-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // buffer, and it holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failure through ec instead of throwing out of the
        // teardown.
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<SqlitePreferenceStore> Open() { return SqlitePreferenceStore::Open(path, log); }
};

}  // namespace

TEST_F(SqliteStoreTest, EveryCommittedWriteSurvivesTheProcessDyingAndReadsBackExactly) {
    // Neither "not" nor "yet" exists, so opening the store has to create both folders.
    path = (dir / "not" / "yet" / "prefs.db").string();
    // The order of the variant's types matters: the check below casts index() to
    // PreferenceStore::Type, so int, float and string must be numbered alike in both. The string
    // with a zero byte is given its length of 6, as it would otherwise end after the "a".
    const std::vector<std::pair<std::string, MemoryPreferenceStore::Value>> entries = {
        {"int.zero", 0},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"float.tenth", 0.1f},
        {"float.negative-zero", -0.0f},
        {"float.nan-payload", FromBits(0x7fc12345u)},
        {"float.-inf", -std::numeric_limits<float>::infinity()},
        {"float.denormal", FromBits(1u)},
        {"float.max", std::numeric_limits<float>::max()},
        {"string.empty", std::string()},
        {"string.bytes", std::string("a\0b\xff\xfe\n", 6)},
        {"key with  blanks ", std::string("x")},
        {"it's \"quoted\"'); DROP TABLE prefs; --", 7},
        {"ключ ✓ 🎮", 1.5f},
        {"", std::string("empty key")},
    };

    // The writer's frame ends (the world commits), then it dies without closing or saving, as a
    // crash would leave it.
    EXPECT_EXIT(
        {
            Log childLog;
            auto store = SqlitePreferenceStore::Open(path, childLog);
            store->SetString("float.tenth", "first a string, then a float");
            for (const auto& [key, value] : entries) {
                // Calls the setter that matches the type held by the variant. The key is copied
                // into k because a lambda cannot capture a structured binding before C++20.
                std::visit(
                    [&, k = key](const auto& v) {
                        using T = std::decay_t<decltype(v)>;
                        // The branches must be if constexpr: the lambda is compiled once per type,
                        // and with a plain if the string version would also have to compile SetInt
                        // with a string.
                        if constexpr (std::is_same_v<T, int>) store->SetInt(k, v);
                        if constexpr (std::is_same_v<T, float>) store->SetFloat(k, v);
                        if constexpr (std::is_same_v<T, std::string>) store->SetString(k, v);
                    },
                    value);
            }
            store->Commit();
            std::_Exit(store->Persistent() && childLog.Lines().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // The child ended through _Exit, which runs no destructors, so what is read here got to the
    // file through Commit and not through an orderly close.
    auto store = Open();
    ASSERT_TRUE(store->Persistent());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_EQ(RawText(path, "PRAGMA journal_mode"), "wal");
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        ASSERT_EQ(store->TypeOf(key), static_cast<PreferenceStore::Type>(value.index()));
        if (const int* i = std::get_if<int>(&value)) {
            // The fallback 42 is not among the stored ints, so a value that failed to load cannot
            // pass as a match. The float and string checks use unstored fallbacks in the same way.
            EXPECT_EQ(store->GetInt(key, 42), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            EXPECT_EQ(Bits(store->GetFloat(key, 42.0f)), Bits(*f));
        } else {
            EXPECT_EQ(store->GetString(key, "default"), std::get<std::string>(value));
        }
    }
    EXPECT_FALSE(store->HasKey("never.written"));
}

TEST_F(SqliteStoreTest, AFramesWritesLandTogetherAndTheFileIsCheckpointedOffTheWritersThread) {
    auto store = Open();
    store->SetInt("Revenue", 1);
    store->SetInt("Revenue", 2);
    store->SetString("Project_Ids:", "1,");
    // Reads see the writes at once; the file sees them when the frame ends, as one row per key.
    EXPECT_EQ(store->GetInt("Revenue", 0), 2);
    EXPECT_EQ(RawText(path, "SELECT count(*) FROM prefs"), "0");
    // Three writes but two keys: the second write to Revenue replaces the first one while it
    // waits, so a frame costs one row per key however often the key changes.
    EXPECT_EQ(store->Uncommitted(), 2u);
    store->Commit();
    EXPECT_EQ(store->Uncommitted(), 0u);
    // The comma before the space belongs to the stored value "1,"; the separator is the space
    // alone. coalesce falls through to sval for the string row, whose ival is NULL.
    EXPECT_EQ(RawText(path, "SELECT group_concat(key || '=' || coalesce(ival, sval), ' ') FROM prefs"),
              "Project_Ids:=1, Revenue=2");

    // Frames whose writes outgrow the WAL: the commits themselves never fold it into the file, the
    // store's thread does, and the file then holds the data on its own.
    const auto before = fs::file_size(path);
    // Each frame rewrites the same four keys with 3000 bytes each, about 12 MB over the run, so
    // the log grows far faster than the data it describes.
    for (int frame = 0; frame < 1000; ++frame) {
        for (int k = 0; k < 4; ++k)
            store->SetString("k" + std::to_string(k), std::string(3000, 'a' + frame % 26));
        store->Commit();
    }
    // The checkpoint happens on another thread, so the test polls: up to 1000 waits of 10 ms,
    // about ten seconds, ending as soon as one checkpoint is counted.
    for (int wait = 0; wait < 1000 && store->Checkpoints() == 0; ++wait) usleep(10000);
    EXPECT_GT(store->Checkpoints(), 0);
    EXPECT_GT(fs::file_size(path), before + 4 * 3000);
    // The old store is dropped first because store = Open() on its own would open the file again
    // while the first store still held it; the right side runs before the old pointer is released.
    store = nullptr;
    store = Open();
    // The last frame is 999, and 999 % 26 is 11, so the value expected is 3000 times the letter
    // "l".
    EXPECT_EQ(store->GetString("k3", ""), std::string(3000, 'a' + 999 % 26));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteStoreTest, ReadingAnotherTypeYieldsTheDefaultAndOverwritingChangesTheType) {
    auto store = Open();
    store->SetInt("k", 5);
    // A stored int is not converted to a float: the caller gets its own default 2.5f and not 5.0f.
    // Reading with the wrong type must also leave the entry as it was.
    EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    store->SetString("k", "text");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    store->SetFloat("k", 3.25f);
    store->Save();

    store = nullptr;
    store = Open();
    EXPECT_EQ(store->TypeOf("k"), PreferenceStore::Type::Float);
    EXPECT_EQ(store->GetFloat("k", 0.0f), 3.25f);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    // Int, string and float were written under one key, and a single row remains: a change of type
    // replaces the row instead of adding one beside it.
    EXPECT_EQ(RawText(path, "SELECT count(*) FROM prefs"), "1");
}

TEST_F(SqliteStoreTest, UnreadableFilesAreMovedAsideUntouchedAndTheStoreStartsEmpty) {
    // Has the columns of a preferences table but no unique key. The case that uses it shows that
    // matching columns are not enough for the store to accept a file.
    const std::string prefsTable =
        "CREATE TABLE prefs(key TEXT, type INTEGER, ival INTEGER, fval REAL, sval BLOB);";
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"garbage with a -wal",
         [](const std::string& p) {
             // Repeatable noise: the bytes start 11, 48, 85 and so on, which is not the header of
             // an SQLite file.
             std::string bytes;
             for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
             WriteFile(p, bytes);
             WriteFile(p + "-wal", "not a wal either");
         }},
        {"other layout, unfolded -wal",
         [](const std::string& p) {
             // Leaving the -wal unfolded means that it must move aside along with the file;
             // without it the moved copy would lack its newest contents.
             RawSql(p,
                    "PRAGMA journal_mode=WAL; CREATE TABLE prefs(k TEXT PRIMARY KEY, v); INSERT INTO prefs "
                    "VALUES('k', 1);",
                    true);
         }},
        {"key not unique",
         [&](const std::string& p) {
             RawSql(p, prefsTable + "INSERT INTO prefs VALUES('k', 0, 1, NULL, NULL);");
         }},
        {"someone else's database",
         [](const std::string& p) { RawSql(p, "CREATE TABLE scores(k); INSERT INTO scores VALUES(1);"); }},
    };
    const char* const parts[] = {"", "-wal", "-shm", "-journal"};

    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // The folder is listed in full before anything is removed, because deleting entries during
        // a directory iteration leaves it unspecified whether the iterator still shows them. The
        // cleanup also takes away the last case's moved-aside files, so each case can expect the
        // suffix -1.
        std::vector<fs::path> leftovers(fs::directory_iterator(dir), fs::directory_iterator{});
        for (const fs::path& leftover : leftovers) fs::remove(leftover);
        make(path);
        std::map<std::string, std::string> before;
        for (const char* part : parts)
            if (fs::exists(path + part)) before[part] = ReadFile(path + part);
        log.Clear();

        auto store = Open();
        ASSERT_TRUE(store->Persistent());
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_FALSE(store->HasKey("k0"));
        const std::string aside = path + ".damaged-1";
        for (const auto& [part, bytes] : before) {
            // The -shm is only SQLite's index of the -wal and is rebuilt by every reader.
            if (part == "-shm") {
                EXPECT_TRUE(fs::exists(aside + part));
            } else {
                // Comparing inside EXPECT_TRUE makes a failure print the part's suffix instead of
                // the raw bytes of both files.
                EXPECT_TRUE(ReadFile(aside + part) == bytes) << "changed: " << part;
            }
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(aside), std::string::npos) << log.Lines()[0];

        store->SetInt("after", 1);
        store = nullptr;
        store = Open();
        EXPECT_EQ(store->GetInt("after", 0), 1);
        // The log was not cleared before this reopening, so the count staying at 1 shows that the
        // fresh file opens without a second complaint.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(SqliteStoreTest, WhatStillReadsOfADamagedFileIsCopiedIntoTheFreshOne) {
    constexpr int kEntries = 600;
    // The three types alternate by key number, so damage to a run of rows touches each of them.
    // For example, 4 gives 4.5f, 5 gives 300 times "f" and 6 gives the int 42.
    auto valueOf = [](int i) -> MemoryPreferenceStore::Value {
        if (i % 3 == 0) return i * 7;
        if (i % 3 == 1) return static_cast<float>(i) + 0.5f;
        return std::string(300, static_cast<char>('a' + i % 26));
    };
    // The damage below is cut along page borders, which only holds while the store's files use
    // pages of 4096 bytes.
    constexpr size_t kPage = 4096;
    struct Case {
        const char* damage;
        std::function<std::string(std::string)> apply;
        int atLeastKept;
        bool lastKept;  // the rows after the bad page
        bool indexReads;
    };
    const Case cases[] = {
        {"truncated by one page", [](std::string b) { return b.substr(0, b.size() - kPage); }, 540, false,
         true},
        {"one page in the middle overwritten",
         [](std::string b) {
             // Counting from zero, this is page 8, bytes 32768 to 36863. The file keeps its length
             // and its other pages, so rows on both sides of the gap should come back.
             for (size_t i = 0; i < kPage; ++i) b[8 * kPage + i] = static_cast<char>((i * 37 + 11) % 256);
             return b;
         },
         540, true, true},
        {"truncated by half", [](std::string b) { return b.substr(0, b.size() / 2); }, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        for (const fs::path& leftover :
             std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator{}))
            fs::remove(leftover);
        {
            auto store = Open();
            for (int i = 0; i < kEntries; ++i) {
                const std::string key = "k" + std::to_string(i);
                const MemoryPreferenceStore::Value v = valueOf(i);
                if (const int* n = std::get_if<int>(&v)) store->SetInt(key, *n);
                if (const float* f = std::get_if<float>(&v)) store->SetFloat(key, *f);
                if (const std::string* s = std::get_if<std::string>(&v)) store->SetString(key, *s);
                // A frame each, as the game writes them, so the rows lie in the file in key order.
                store->Commit();
            }
        }
        // The store closed at the end of the block above and its -wal must be gone; otherwise the
        // rows could be read back from there and the damage to the file would prove nothing.
        ASSERT_FALSE(fs::exists(path + "-wal"));
        const std::string damaged = c.apply(ReadFile(path));
        WriteFile(path, damaged);
        log.Clear();

        auto store = Open();
        ASSERT_TRUE(store->Persistent());
        EXPECT_EQ(ReadFile(path + ".damaged-1"), damaged);
        int kept = 0;
        for (int i = 0; i < kEntries; ++i) {
            const std::string key = "k" + std::to_string(i);
            if (!store->HasKey(key)) continue;
            ++kept;
            MemoryPreferenceStore::Value back;
            // TypeOf can be dereferenced here because keys that are absent were skipped above.
            switch (*store->TypeOf(key)) {
                case PreferenceStore::Type::Int:
                    back = store->GetInt(key, 0);
                    break;
                case PreferenceStore::Type::Float:
                    back = store->GetFloat(key, 0.0f);
                    break;
                case PreferenceStore::Type::String:
                    back = store->GetString(key, "");
                    break;
            }
            // Comparing variants checks type and value together, so a salvaged entry that came
            // back altered fails the test; rows may be lost but not changed.
            EXPECT_TRUE(back == valueOf(i)) << key;
        }
        EXPECT_GE(kept, c.atLeastKept);
        // Some rows must really be gone, or the damage missed the data and the case tested
        // nothing.
        EXPECT_LT(kept, kEntries);
        EXPECT_EQ(store->HasKey("k" + std::to_string(kEntries - 1)), c.lastKept);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines()[0];
        EXPECT_NE(line.find(path + ".damaged-1"), std::string::npos) << line;
        // Where the key index is lost too, the count of what did not read is only a floor.
        const std::string lost = c.indexReads ? std::to_string(kEntries - kept) : "at least ";
        // With 560 entries kept and a readable index, the text looked for is "; 560 entries still
        // read and 40". Without the index it stops at "at least ", since the exact number is not
        // known.
        EXPECT_NE(line.find("; " + std::to_string(kept) + " entries still read and " + lost),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(" did not; copied those into a fresh file"), std::string::npos) << line;

        // They are in the fresh file, not only in memory.
        store = nullptr;
        store = Open();
        EXPECT_EQ(log.Lines().size(), 1u);
        int reopened = 0;
        for (int i = 0; i < kEntries; ++i) reopened += store->HasKey("k" + std::to_string(i));
        EXPECT_EQ(reopened, kept);
    }
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeWrittenStillShowsThePreferences) {
    struct Case {
        const char* name;
        bool walLeft;  // as a crash leaves it: the newest writes only in the -wal
    };
    for (const Case c : {Case{"closed cleanly", false}, Case{"a -wal left behind", true}}) {
        SCOPED_TRACE(c.name);
        for (const fs::path& leftover :
             std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator{}))
            fs::remove(leftover);
        {
            auto store = Open();
            store->SetInt("Revenue", 12345);
            store->SetFloat("Volume", 0.25f);
            store->SetString("Project_Ids:", "4,7,");
        }
        // The 777 now exists only in the -wal while the file itself still says 12345, so a reader
        // that skips the -wal is caught by the old number.
        if (c.walLeft) RawSql(path, "UPDATE prefs SET ival = 777 WHERE key = 'Revenue'", true);
        ASSERT_EQ(fs::exists(path + "-wal"), c.walLeft);
        std::map<std::string, std::string> before;
        for (const fs::path& file :
             std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator{}))
            before[file.string()] = ReadFile(file.string());
        // Takes write permission on the folder from everyone, so no -wal or -shm can be created in
        // it. The child below gives up its group before its user, since after setuid it would no
        // longer be allowed to change the group; doing this in a child leaves the parent able to
        // restore the folder. Exit code 2 means the rights could not be dropped, 1 that a check
        // failed.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

        // The super-user writes anywhere; the store is opened as nobody would open it.
        EXPECT_EXIT(
            {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
                Log childLog;
                auto store = SqlitePreferenceStore::Open(path, childLog);
                const bool loaded = store->GetInt("Revenue", 0) == (c.walLeft ? 777 : 12345) &&
                                    store->GetFloat("Volume", 0) == 0.25f &&
                                    store->GetString("Project_Ids:", "") == "4,7,";
                const bool told = !store->Persistent() && childLog.Lines().size() == 1 &&
                                  store->SaveProblem() == childLog.Lines()[0] &&
                                  store->SaveProblem().find("read-only") != std::string::npos;
                store->SetInt("Revenue", 1);
                const bool kept = store->GetInt("Revenue", 0) == 1;
                if (!loaded || !told || !kept) std::fprintf(stderr, "%s\n", store->SaveProblem().c_str());
                std::_Exit(loaded && told && kept ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");

        // Write permission has to be back before the next case clears the folder and before
        // TearDown removes it.
        fs::permissions(dir, fs::perms::owner_all);
        std::map<std::string, std::string> after;
        for (const fs::path& file :
             std::vector<fs::path>(fs::directory_iterator(dir), fs::directory_iterator{}))
            after[file.string()] = ReadFile(file.string());
        // The -shm is SQLite's index of the -wal, rebuilt by every reader.
        before.erase(path + "-shm");
        after.erase(path + "-shm");
        // The maps hold names as well as contents, so a file added, removed or rewritten by the
        // read-only store makes them differ.
        EXPECT_TRUE(after == before) << "the folder was changed";
    }
}

TEST_F(SqliteStoreTest, AFileAnotherProgramHoldsLockedIsNeitherReadAroundTheLockNorMoved) {
    {
        auto store = Open();
        store->SetInt("Revenue", 12345);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE still lets others read, so the exclusive locking mode is needed
    // to keep the store out altogether. The update is never committed and is undone by the
    // rollback below.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET ival = 1;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto store = Open();
    EXPECT_FALSE(store->Persistent());
    EXPECT_NE(store->SaveProblem().find("locked"), std::string::npos) << store->SaveProblem();
    // The store shows nothing rather than values read past the lock; neither 12345 nor the
    // holder's uncommitted 1 may appear.
    EXPECT_FALSE(store->HasKey("Revenue"));
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    store = nullptr;
    EXPECT_EQ(Open()->GetInt("Revenue", 0), 12345);
}

TEST_F(SqliteStoreTest, ASecondDamagedFileTakesANameNothingUses) {
    WriteFile(path, "first damaged file");
    // The returned store is discarded at once, so this one line moves the first damaged file
    // aside, makes a fresh one and closes it before the next line overwrites it.
    Open();
    WriteFile(path, "second damaged file");
    // Only the -wal name of number 2 is taken, yet the whole number must be passed over: a file
    // moved to .damaged-2 would be paired by SQLite with this stray -wal.
    WriteFile(path + ".damaged-2-wal", "a stray file");
    auto store = Open();
    EXPECT_TRUE(store->Persistent());
    EXPECT_EQ(ReadFile(path + ".damaged-1"), "first damaged file");
    EXPECT_EQ(ReadFile(path + ".damaged-2-wal"), "a stray file");
    EXPECT_FALSE(fs::exists(path + ".damaged-2"));
    EXPECT_EQ(ReadFile(path + ".damaged-3"), "second damaged file");
}

TEST_F(SqliteStoreTest, UnreadableRowsAreSkippedAndStayInTheFileUntilWritten) {
    auto store = Open();
    store->SetInt("good", 1);
    store->SetString("text", "t");
    store = nullptr;
    // Each row is bad in its own way: a type number of 7, an int of 5000000000 that is above
    // INT_MAX, the text "abc" where a number belongs, and a string that is NULL.
    RawSql(path,
           "INSERT INTO prefs VALUES('unknown type', 7, 1, NULL, NULL);"
           "INSERT INTO prefs VALUES('int too big', 0, 5000000000, NULL, NULL);"
           "INSERT INTO prefs VALUES('float as text', 1, 'abc', NULL, NULL);"
           "INSERT INTO prefs VALUES('string missing', 2, NULL, NULL, NULL);");

    store = Open();
    EXPECT_EQ(store->GetInt("good", 0), 1);
    EXPECT_EQ(store->GetString("text", ""), "t");
    for (const char* bad : {"unknown type", "int too big", "float as text", "string missing"})
        EXPECT_FALSE(store->HasKey(bad)) << bad;
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("skipped 4"), std::string::npos) << log.Lines()[0];
    // Bad rows in a sound table do not make the file damaged: it stays in place and the rows are
    // merely left out of what the store shows.
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));

    store->SetInt("unknown type", 2);
    store = nullptr;
    log.Clear();
    store = Open();
    EXPECT_EQ(store->GetInt("unknown type", 0), 2);
    // Two good rows and four bad ones still make six, because writing "unknown type" replaced its
    // bad row. The other three were not deleted by being skipped, which is why the log now says 3.
    EXPECT_EQ(RawText(path, "SELECT count(*) FROM prefs"), "6");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("skipped 3"), std::string::npos) << log.Lines()[0];
}

TEST_F(SqliteStoreTest, KeepsPreferencesInMemoryWhenNoFileCanBeMade) {
    // A regular file in the folder's place blocks creation even for the super-user, whom folder
    // permissions would not stop.
    WriteFile((dir / "blocker").string(), "a file where the folder should be");
    path = (dir / "blocker" / "prefs.db").string();
    auto store = Open();
    EXPECT_FALSE(store->Persistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
    // The game tells the player from this.
    EXPECT_EQ(store->SaveProblem(), log.Lines()[0]);
    store->SetInt("level", 3);
    store->Save();
    EXPECT_EQ(store->GetInt("level", 0), 3);
    EXPECT_EQ(ReadFile((dir / "blocker").string()), "a file where the folder should be");
}

TEST_F(SqliteStoreTest, WritesThatCannotBeCommittedAreKeptAndNamedUntilTheyGoThrough) {
    auto store = Open();
    store->SetInt("level", 1);
    store->Commit();
    ASSERT_EQ(store->SaveProblem(), "");

    // Another program holds the file's write lock past the store's patience.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything, so the store's commit fails
    // while its file stays intact and readable.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("level", 2);
    store->Commit();
    EXPECT_EQ(store->GetInt("level", 0), 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("could not save \"level\""), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(store->SaveProblem(), log.Lines()[0]);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again before this call: the failed write was kept, so a plain Commit tries it
    // once more and clears the reported problem when it succeeds.
    store->Commit();
    EXPECT_EQ(store->SaveProblem(), "");
    store = nullptr;
    EXPECT_EQ(RawText(path, "SELECT ival FROM prefs WHERE key = 'level'"), "2");
}
