#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each benchmark, gone when it ends.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "deskforge-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string File() const { return (path / "prefs.db").string(); }
};

// A store about the size of a real save: a hundred keys, one of them written or read.
constexpr int kKeys = 100;
std::string KeyName(int i) {
    return "Office.Desk" + std::to_string(i) + ".Level";
}
const std::string kKey = KeyName(kKeys / 2);

std::unique_ptr<df::SqlitePreferenceStore> OpenStore(const TempDir& dir, df::Log& log) {
    auto store = df::SqlitePreferenceStore::Open(dir.File(), log);
    for (int i = 0; i < kKeys; ++i) store->SetInt(KeyName(i), i);
    return store;
}

// The same file layout, settings and statements as the store, driven directly.
struct RawStore {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    bool ok = false;

    explicit RawStore(const std::string& file) {
        ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                 SQLITE_OK &&
             sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                          nullptr) == SQLITE_OK &&
             sqlite3_exec(db, df::SqlitePreferenceStore::kCreateTable, nullptr, nullptr, nullptr) ==
                 SQLITE_OK &&
             sqlite3_prepare_v3(db, df::SqlitePreferenceStore::kUpsert, -1, SQLITE_PREPARE_PERSISTENT,
                                &upsert, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v3(db, "SELECT type, ival FROM prefs WHERE key = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &select, nullptr) == SQLITE_OK;
        for (int i = 0; ok && i < kKeys; ++i) ok = Upsert(KeyName(i), i);
    }
    ~RawStore() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    bool Upsert(const std::string& key, int value) {
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert, 2, df::SqlitePreferenceStore::kTypeInt);
        sqlite3_bind_int(upsert, 3, value);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return rc == SQLITE_DONE;
    }
    int Select(const std::string& key) {
        sqlite3_bind_text64(select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        int value = 0;
        if (sqlite3_step(select) == SQLITE_ROW &&
            sqlite3_column_int(select, 0) == df::SqlitePreferenceStore::kTypeInt)
            value = sqlite3_column_int(select, 1);
        sqlite3_reset(select);
        return value;
    }
};

void BM_StoreWrite(benchmark::State& state) {
    TempDir dir;
    df::Log log;
    auto store = OpenStore(dir, log);
    if (!store->Persistent()) state.SkipWithError("the store is not on disk");
    int value = 0;
    for (auto _ : state) store->SetInt(kKey, ++value);
}
BENCHMARK(BM_StoreWrite);

void BM_RawSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    RawStore raw(dir.File());
    if (!raw.ok) state.SkipWithError("could not set up the file");
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.Upsert(kKey, ++value));
}
BENCHMARK(BM_RawSqliteUpsert);

void BM_StoreRead(benchmark::State& state) {
    TempDir dir;
    df::Log log;
    auto store = OpenStore(dir, log);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(kKey, 0));
}
BENCHMARK(BM_StoreRead);

void BM_RawSqliteSelect(benchmark::State& state) {
    TempDir dir;
    RawStore raw(dir.File());
    if (!raw.ok) state.SkipWithError("could not set up the file");
    for (auto _ : state) benchmark::DoNotOptimize(raw.Select(kKey));
}
BENCHMARK(BM_RawSqliteSelect);

}  // namespace
