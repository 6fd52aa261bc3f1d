/*
 * Compares the batched preference store with hand-written SQLite and with rewriting a whole text
 * file, and the store's reads with a plain SELECT. The writes come from one frame of a staffed
 * office, captured once and shared by the write benchmarks, so they differ in how they save and
 * not in what. Each benchmark works in its own folder and seeds the same hundred keys before its
 * timed loop. A setup that fails marks the benchmark as skipped, and its loop then runs no
 * iterations.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/core/Log.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {

// A store about the size of a real save: a hundred keys.
constexpr int kKeys = 100;
std::string KeyName(int i) {
    return "Project:" + std::to_string(i) + " current_timeline";
}

// Commits the starting keys here, so the first timed frame does not carry them along with its own
// writes.
std::unique_ptr<df::SqlitePreferenceStore> OpenStore(const bench::Folder& dir, df::Log& log) {
    auto store = df::SqlitePreferenceStore::Open(dir.path + "/prefs.sqlite", log);
    for (int i = 0; i < kKeys; ++i) store->SetInt(KeyName(i), i);
    store->Commit();
    return store;
}

// The same file layout, settings and statements as the store, one transaction per write and
// SQLite's own checkpoints, as the store was before its writes were batched.
struct RawStore {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    // True only if opening, preparing and seeding all succeeded. Benchmarks check it before they
    // use the statements, which stay null after an early failure.
    bool ok = false;

    explicit RawStore(const std::string& file) {
        // The order matters: a statement can only be prepared once its table exists. The chain
        // stops at the first step that fails.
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
        // No transaction is open here, so each seeded key is committed by itself.
        for (int i = 0; ok && i < kKeys; ++i) ok = Upsert(KeyName(i), i);
    }
    ~RawStore() {
        // Statements go before the connection, because sqlite3_close refuses to close while one is
        // still alive. All three calls accept null, so a half-built store is cleaned up the same
        // way.
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    // Binds the key, a type tag and the columns that type uses; the parameters left unbound are
    // written as NULL. Outside a BEGIN each call is its own transaction, inside one it joins the
    // others. Returns false if the step did not finish.
    bool Put(const bench::StaffedOffice::Write& w) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the key must stay
        // alive until the bindings are cleared below.
        sqlite3_bind_text64(upsert, 1, w.key.data(), w.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* i = std::get_if<int>(&w.value)) {
            sqlite3_bind_int(upsert, 2, df::SqlitePreferenceStore::kTypeInt);
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&w.value)) {
            uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            sqlite3_bind_int(upsert, 2, df::SqlitePreferenceStore::kTypeFloat);
            // The exact bits go in as an unsigned number, which needs the 64-bit bind: -1.0f has
            // the bits 0xBF800000, or 3212836864, too large for an int. The next parameter holds
            // the same value as a plain real.
            sqlite3_bind_int64(upsert, 3, bits);
            sqlite3_bind_double(upsert, 4, static_cast<double>(*f));
        } else {
            const std::string& t = std::get<std::string>(w.value);
            sqlite3_bind_int(upsert, 2, df::SqlitePreferenceStore::kTypeString);
            sqlite3_bind_blob64(upsert, 5, t.data(), t.size(), SQLITE_STATIC);
        }
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        // A reset keeps the old bindings. Without this, a string written after a float would carry
        // the float's two number columns into its own row.
        sqlite3_clear_bindings(upsert);
        return rc == SQLITE_DONE;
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
    // Gives 0 both for a key that is absent and for one stored under another type.
    int Select(const std::string& key) {
        sqlite3_bind_text64(select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        int value = 0;
        if (sqlite3_step(select) == SQLITE_ROW &&
            sqlite3_column_int(select, 0) == df::SqlitePreferenceStore::kTypeInt)
            value = sqlite3_column_int(select, 1);
        // Ends the read and frees the statement for the next bind; the value has to be taken from
        // the row before this.
        sqlite3_reset(select);
        return value;
    }
};

// The writes of the frame that runs the project tick in the staffed office, as the game makes them.
const std::vector<bench::StaffedOffice::Write>& TickWrites() {
    // Built on the first call only. The benchmarks call this ahead of their loops, so playing the
    // office up to that frame is not timed.
    static const std::vector<bench::StaffedOffice::Write> writes = [] {
        bench::StaffedOffice office;
        return office.NextWritingFrame();
    }();
    return writes;
}

// Picks the store's setter by the type the variant holds; the other tests yield null and do
// nothing.
template <class Store>
void Put(Store& store, const bench::StaffedOffice::Write& w) {
    if (const int* i = std::get_if<int>(&w.value)) store.SetInt(w.key, *i);
    if (const float* f = std::get_if<float>(&w.value)) store.SetFloat(w.key, *f);
    if (const std::string* t = std::get_if<std::string>(&w.value)) store.SetString(w.key, *t);
}

void BM_StoreWritesBatchedPerFrame(benchmark::State& state) {
    const auto& writes = TickWrites();
    bench::Folder dir("store");
    df::Log log;
    auto store = OpenStore(dir, log);
    if (!store->Persistent() || writes.empty()) state.SkipWithError("the store is not on disk");
    for (auto _ : state) {
        for (const auto& w : writes) Put(*store, w);
        store->Commit();
    }
    // Items are single writes, so the rate can be set against the benchmarks that commit each
    // write by itself, though one iteration here is a whole frame.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(writes.size()));
    state.counters["writes_a_frame"] = static_cast<double>(writes.size());
}
// The CPU time counts every thread of the process, so the store's checkpoints are in it.
BENCHMARK(BM_StoreWritesBatchedPerFrame)->MinTime(1.0)->MeasureProcessCPUTime()->UseRealTime();

// The rows a frame's writes leave: each key once, with the value written last.
std::vector<bench::StaffedOffice::Write> TickRows() {
    std::map<std::string, bench::StaffedOffice::Write> last;
    // A later write to the same key replaces the earlier one: A=1, B=2, A=3 leaves A=3 and B=2.
    // The rows come out in key order, not in the order they were written.
    for (const auto& w : TickWrites()) last[w.key] = w;
    std::vector<bench::StaffedOffice::Write> rows;
    for (auto& [key, w] : last) rows.push_back(std::move(w));
    return rows;
}

// The same work by hand: the rows the store writes for the frame, through the same statement, in
// one transaction a frame, with SQLite's own checkpoints on the writing thread.
void BM_RawSqliteOneTransactionPerFrame(benchmark::State& state) {
    const std::vector<bench::StaffedOffice::Write> rows = TickRows();
    bench::Folder dir("raw-frame");
    RawStore raw(dir.path + "/prefs.sqlite");
    if (!raw.ok || rows.empty()) state.SkipWithError("could not set up the file");
    for (auto _ : state) {
        bool ok = sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Put stands before ok so that every row is still tried after a failure; the other way
        // round, the && would skip the rest. The COMMIT below is placed first for the same reason,
        // so it is attempted whatever happened before.
        for (const auto& w : rows) ok = raw.Put(w) && ok;
        ok = sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (!ok) {
            state.SkipWithError("a write failed");
            break;
        }
    }
    // Counts the frame's original writes, not the fewer rows that may remain, to keep the rate
    // comparable with the store's.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TickWrites().size()));
    state.counters["rows_a_frame"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_RawSqliteOneTransactionPerFrame)->MinTime(1.0)->MeasureProcessCPUTime()->UseRealTime();

// The same writes, one transaction each.
void BM_RawSqliteOneTransactionPerWrite(benchmark::State& state) {
    const auto& writes = TickWrites();
    bench::Folder dir("raw");
    RawStore raw(dir.path + "/prefs.sqlite");
    // An empty list has to be caught here: the skipped loop never reaches the modulo by its size.
    if (!raw.ok || writes.empty()) state.SkipWithError("could not set up the file");
    size_t i = 0;
    // Goes round the captured writes, one per iteration: with three of them the indices run 0, 1,
    // 2, 0. The time shown is therefore per write and not per frame.
    for (auto _ : state) benchmark::DoNotOptimize(raw.Put(writes[i++ % writes.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteOneTransactionPerWrite)->MinTime(1.0);

// A preference file of the kind phones keep: every key as a line of text, the whole file written
// to a temporary file, synced and renamed over the old one on each of the same writes.
void BM_WholeFileRewriteWithFsyncPerWrite(benchmark::State& state) {
    const auto& writes = TickWrites();
    bench::Folder dir("file");
    const std::string file = dir.path + "/prefs.txt";
    const std::string temp = file + ".tmp";
    std::map<std::string, std::string> values;
    for (int i = 0; i < kKeys; ++i) values[KeyName(i)] = std::to_string(i);
    size_t next = 0;
    for (auto _ : state) {
        const auto& w = writes[next++ % writes.size()];
        // A key outside the seeded hundred is added on its first write, so the file can grow
        // during the first round and then keeps its number of lines.
        std::string& text = values[w.key];
        if (const int* i = std::get_if<int>(&w.value)) text = std::to_string(*i);
        if (const float* f = std::get_if<float>(&w.value)) text = std::to_string(*f);
        if (const std::string* t = std::get_if<std::string>(&w.value)) text = *t;
        std::string all;
        for (const auto& [key, value] : values) all += key + "=" + value + "\n";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The sync comes before the rename, so the old file is replaced only once the new content
        // has been flushed. Any step that fails skips those after it and ends the benchmark.
        if (fd < 0 || ::write(fd, all.data(), all.size()) != static_cast<ssize_t>(all.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temp.c_str(), file.c_str()) != 0) {
            state.SkipWithError("could not write the file");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeFileRewriteWithFsyncPerWrite)->MinTime(1.0);

// Reads one seeded key, number 50 of the hundred, over and over, with no writes in between.
void BM_StoreRead(benchmark::State& state) {
    bench::Folder dir("read");
    df::Log log;
    auto store = OpenStore(dir, log);
    const std::string key = KeyName(kKeys / 2);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key, 0));
}
BENCHMARK(BM_StoreRead);

// The counterpart of BM_StoreRead: the same key, but every read binds, steps and resets the
// prepared SELECT.
void BM_RawSqliteSelect(benchmark::State& state) {
    bench::Folder dir("select");
    RawStore raw(dir.path + "/prefs.sqlite");
    if (!raw.ok) state.SkipWithError("could not set up the file");
    const std::string key = KeyName(kKeys / 2);
    for (auto _ : state) benchmark::DoNotOptimize(raw.Select(key));
}
BENCHMARK(BM_RawSqliteSelect);

}  // namespace
