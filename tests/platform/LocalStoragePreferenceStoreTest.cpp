/*
 * Tests the preference store that keeps saves in a browser's localStorage, run over maps in memory
 * instead of a page. Writes go into a store, Commit or Save pushes them through FakeEntries into
 * the fixture's Storage, and opening another store over the same Storage plays the part of a page
 * reload. Storage can turn writes down wholly, by key or by size, which drives the tests of
 * refusal, retry, journal and notices. The tests that build an Office run the game on such a store
 * and check what the player is told.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ProblemReport.h"
#include "platform/web/LocalStoragePreferenceStore.h"
#include "support/Office.h"
#include "support/ScratchDir.h"

using namespace df::game;

namespace {

using Value = df::MemoryPreferenceStore::Value;

// The page's localStorage: entries in a map that outlives the stores opened over it, so a reopened
// store reads what a reloaded page would, and the store's own records beside them. A refusing
// storage turns every write down as a full quota does; a quota (in bytes of names and texts) turns
// down a write that would pass it.
struct Storage {
    // An empty optional is an entry whose text the game cannot read; it counts as no bytes beyond
    // its key.
    std::map<std::string, std::optional<std::string>> entries;
    std::map<std::string, std::string> records;
    bool refusing = false;
    std::set<std::string> refusedKeys;  // entries the browser will not take, the rest it does
    size_t quota = SIZE_MAX;
    // Counts attempts, refused ones too, for entries and records alike. Removals are not counted.
    int writes = 0;

    // Entries and records share one quota, so a journal takes room from the entries it is there to
    // protect.
    size_t Used() const {
        size_t n = 0;
        for (const auto& [key, value] : entries) n += key.size() + (value ? value->size() : 0);
        for (const auto& [name, text] : records) n += name.size() + text.size();
        return n;
    }
    // Returns an empty string on success and the browser's error text on refusal, in which case
    // the map is left as it was.
    template <class Map>
    std::string Put(Map& map, std::string_view key, std::string_view value) {
        ++writes;
        auto old = map.find(std::string(key));
        // An overwrite gives back the old name and text first. Replacing Revenue's "i:6000" by
        // "i:5900" frees 7 + 6 bytes and takes 13, so it fits even with no room left. What is
        // freed is part of Used(), so the subtraction below cannot wrap.
        const size_t freed = old == map.end() ? 0 : key.size() + Size(old->second);
        if (refusing || refusedKeys.count(std::string(key)) ||
            Used() - freed + key.size() + value.size() > quota)
            return "QuotaExceededError: the quota has been exceeded";
        map[std::string(key)] = std::string(value);
        return {};
    }
    // The two overloads let Put serve both maps, whose values are of different types.
    static size_t Size(const std::optional<std::string>& v) { return v ? v->size() : 0; }
    static size_t Size(const std::string& v) { return v.size(); }
};

// Holds only a reference, so the Storage must outlive each store opened over it, and several
// stores may be open over one Storage at the same time.
class FakeEntries final : public df::TextEntries {
public:
    explicit FakeEntries(Storage& storage) : storage_(storage) {}
    std::vector<Entry> ReadAll() override {
        std::vector<Entry> all;
        for (const auto& [key, value] : storage_.entries) all.push_back({key, value});
        return all;
    }
    std::string Write(std::string_view key, std::string_view value) override {
        return storage_.Put(storage_.entries, key, value);
    }
    void Remove(std::string_view key) override { storage_.entries.erase(std::string(key)); }
    std::optional<std::string> ReadRecord(std::string_view name) override {
        const auto it = storage_.records.find(std::string(name));
        if (it == storage_.records.end()) return std::nullopt;
        return it->second;
    }
    std::string WriteRecord(std::string_view name, std::string_view value) override {
        return storage_.Put(storage_.records, name, value);
    }
    void RemoveRecord(std::string_view name) override { storage_.records.erase(std::string(name)); }
    // Moves an entry into the records under a prefixed name. A key that is not there counts as
    // done, and a refused copy leaves the entry where it was.
    std::string SetAside(std::string_view key) override {
        const auto it = storage_.entries.find(std::string(key));
        if (it == storage_.entries.end()) return {};
        const std::string aside = "unreadable/" + std::string(key);
        // An original set aside earlier is never overwritten; the newer text is then dropped with
        // its entry.
        if (!storage_.records.count(aside)) {
            // The fake keeps characters the game cannot read as "?", as a person's edit would show.
            if (std::string refused = storage_.Put(storage_.records, aside, it->second.value_or("?"));
                !refused.empty())
                return refused;
        }
        // Erased only once a copy is in the records, so a refusal above cannot lose the text.
        storage_.entries.erase(it);
        return {};
    }

private:
    Storage& storage_;
};

// Each test gets a fresh fixture, but all stores opened within one test share its log, so line
// counts cover every page of that test.
struct LocalStorage : ::testing::Test {
    Storage storage;
    df::Log log;
    // Each call is a new page load: it sees what has reached storage, not what another open store
    // still holds back.
    std::unique_ptr<df::LocalStoragePreferenceStore> Open(std::string owner = {}) {
        return df::LocalStoragePreferenceStore::Open(std::make_unique<FakeEntries>(storage), log,
                                                     std::move(owner));
    }
};

// Compares floats by their bits, since == would take -0.0f and 0.0f for the same value.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

TEST_F(LocalStorage, EveryValueComesBackAfterAReloadAsItWasWritten) {
    const float denormal = std::numeric_limits<float>::denorm_min();
    // Values that a trip through text could easily spoil: the ends of int, negative zero, a
    // denormal, infinities, an empty string, and bytes that look like the stored format itself.
    // Strings with a \0 inside give their length, or they would be cut there. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int.
    const struct {
        std::string key;
        Value value;
    } cases[] = {
        {"Level", 2},
        {"Revenue", -2147483647 - 1},
        {"Ranking", 2147483647},
        {"Volume", 0.3f},
        {"Motivation:0", -0.0f},
        {"Skill:1", denormal},
        {"Skill:2", std::numeric_limits<float>::max()},
        {"Skill:3", std::numeric_limits<float>::infinity()},
        {"Skill:4", -std::numeric_limits<float>::infinity()},
        {"Project_Ids:", std::string("4,7,")},
        {"EmployeeProject:0", std::string()},
        {"bytes", std::string("i:1\0\xff\n s:", 9)},
        {std::string("key with \xc3\xa9 and \0", 17), 5},
    };
    auto writer = Open();
    for (const auto& c : cases) {
        // get_if gives null for the types a value does not hold, so exactly one of the three
        // setters runs per case.
        if (const int* i = std::get_if<int>(&c.value)) writer->SetInt(c.key, *i);
        if (const float* f = std::get_if<float>(&c.value)) writer->SetFloat(c.key, *f);
        if (const auto* s = std::get_if<std::string>(&c.value)) writer->SetString(c.key, *s);
    }
    // Kept out of the table because a NaN is only asked to come back as a NaN, not with the same
    // bits.
    writer->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    writer->Commit();

    auto reader = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(reader->HasKey(c.key));
        // The cast holds only while PreferenceStore::Type lists its types in the order of the
        // alternatives in Value.
        EXPECT_EQ(reader->TypeOf(c.key), static_cast<df::PreferenceStore::Type>(c.value.index()));
        if (const int* i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(reader->GetInt(c.key, 0), *i);
        } else if (const float* f = std::get_if<float>(&c.value)) {
            // The fallback differs from every float in the table, so a value that failed to load
            // cannot pass.
            EXPECT_EQ(Bits(reader->GetFloat(c.key, 9.0f)), Bits(*f));
        } else {
            EXPECT_EQ(reader->GetString(c.key, "x"), std::get<std::string>(c.value));
        }
    }
    EXPECT_TRUE(std::isnan(reader->GetFloat("nan", 0.0f)));
    // The saves read plainly in the browser's tools.
    EXPECT_EQ(storage.entries["Level"], "i:2");
    // Nine significant digits are enough to bring any float back exactly, which is why 0.3f is not
    // stored as plain 0.3.
    EXPECT_EQ(storage.entries["Volume"], "f:0.300000012");
    EXPECT_EQ(storage.entries["Project_Ids:"], "s:4,7,");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalStorage, AFramesWritesReachTheBrowserTogetherAtItsEndAndTheLatestTypeWins) {
    auto store = Open();
    store->SetInt("Revenue", 6000);
    // Until Commit the value lives only in the store, which already answers with it.
    EXPECT_EQ(storage.entries.count("Revenue"), 0u);
    EXPECT_EQ(store->GetInt("Revenue", 0), 6000);
    store->Commit();
    EXPECT_EQ(storage.entries["Revenue"], "i:6000");
    EXPECT_EQ(storage.writes, 1);  // one entry needs no journal

    store->SetString("Revenue", "lots");
    store->SetInt("Level", 1);
    store->Commit();
    EXPECT_EQ(storage.writes, 4);  // the journal, then both entries
    // The journal is removed once both entries are in; as a removal it adds nothing to the count
    // of 4.
    EXPECT_TRUE(storage.records.empty());
    // The key now holds a string, so reading it as an int gives the fallback, not a conversion.
    EXPECT_EQ(Open()->GetInt("Revenue", 7), 7);
    EXPECT_EQ(Open()->GetString("Revenue", ""), "lots");
    // With nothing changed since the last Commit, nothing is written.
    store->Commit();
    EXPECT_EQ(storage.writes, 4);
}

TEST_F(LocalStorage, AnEntryThatCannotBeReadIsResetItsOriginalKeptAsideAndThePlayerToldOnce) {
    // Covers characters that cannot be read, missing or unknown type marks, missing numbers,
    // trailing text, a leading space or plus, and numbers too large for int or float. These 15 and
    // Revenue below make the 16 in the notice.
    const std::optional<std::string> unreadable[] = {
        std::nullopt, "",      "i",    "i:",     "i:12x", "i: 5", "i:+5", "i:99999999999",
        "f:",         "f:abc", "f: 1", "f:1e99", "x:1",   "s",    "42",
    };
    for (size_t n = 0; n < std::size(unreadable); ++n)
        storage.entries["bad" + std::to_string(n)] = unreadable[n];
    storage.entries["Revenue"] = "garbage";
    storage.entries["Level"] = "i:1";
    // bad4 already has an original set aside, which must survive the reset of the present "i:12x".
    storage.records["unreadable/bad4"] = "i:an older original";

    auto store = Open();
    EXPECT_EQ(store->GetInt("Level", 0), 1);
    EXPECT_EQ(store->GetInt("Revenue", 6000), 6000);
    EXPECT_FALSE(store->HasKey("Revenue"));
    for (size_t n = 0; n < std::size(unreadable); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(store->HasKey("bad" + std::to_string(n)));
        EXPECT_EQ(store->GetInt("bad" + std::to_string(n), -3), -3);
        EXPECT_EQ(storage.entries.count("bad" + std::to_string(n)), 0u);
    }
    EXPECT_EQ(storage.records["unreadable/Revenue"], "garbage");
    EXPECT_EQ(storage.records["unreadable/bad5"], "i: 5");
    EXPECT_EQ(storage.records["unreadable/bad4"], "i:an older original");
    // Taking the notice also clears it, so the second call gives an empty string.
    EXPECT_EQ(store->TakeNotice(),
              "16 saved values could not be read and were reset; the originals are kept aside");
    EXPECT_EQ(store->TakeNotice(), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    // Names come in byte order, capitals before small letters, and are cut after three. bad4
    // counts among the 16 set aside although its older copy was kept.
    EXPECT_NE(
        log.Lines()[0].find("16 saved values (Revenue, bad0, bad1, ...) could not be read; 16 set aside"),
        std::string::npos)
        << log.Lines()[0];

    // Told once: the next page finds nothing wrong.
    EXPECT_EQ(Open()->TakeNotice(), "");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LocalStorage, ARefusedFrameIsKeptForTheSessionToldOnceAndSavedWhenThereIsRoomAgain) {
    auto store = Open();
    store->SetInt("ProjectNumber", 1);
    store->Commit();
    EXPECT_EQ(store->SaveProblem(), "");

    storage.refusing = true;
    store->SetInt("ProjectNumber", 2);
    store->SetString("Project_Ids:", "1,2,");
    store->SetFloat("Volume", 0.0f);
    store->Commit();
    EXPECT_EQ(store->GetInt("ProjectNumber", 0), 2);
    EXPECT_EQ(store->GetString("Project_Ids:", ""), "1,2,");
    // The browser's own error text is passed on in the problem.
    EXPECT_NE(store->SaveProblem().find("QuotaExceededError"), std::string::npos);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("3 values (ProjectNumber, Project_Ids:, Volume)"), std::string::npos)
        << log.Lines()[0];
    // A page opened now still finds the last value that was saved, while the open store plays on
    // with 2.
    EXPECT_EQ(Open()->GetInt("ProjectNumber", 0), 1);

    // Tried again now and then, not every frame; a Save (pause, scene change) tries at once.
    storage.refusing = false;
    // Refused attempts count too, so an unchanged number below proves that no write was even
    // tried.
    const int writes = storage.writes;
    store->SetInt("Revenue", 6200);
    // Stops one Commit short of kRetryEvery. The new Revenue waits along with the three refused
    // values.
    for (int n = 1; n < df::LocalStoragePreferenceStore::kRetryEvery; ++n) store->Commit();
    EXPECT_EQ(storage.writes, writes);
    store->Save();
    auto reloaded = Open();
    EXPECT_EQ(reloaded->GetInt("ProjectNumber", 0), 2);
    EXPECT_EQ(reloaded->GetString("Project_Ids:", ""), "1,2,");
    EXPECT_EQ(reloaded->GetFloat("Volume", 1.0f), 0.0f);
    EXPECT_EQ(reloaded->GetInt("Revenue", 0), 6200);
    EXPECT_EQ(log.Lines().size(), 1u);
    // After the successful Save, a plain Commit writes at once again.
    store->SetInt("Revenue", 6300);
    store->Commit();
    EXPECT_EQ(Open()->GetInt("Revenue", 0), 6300);
}

// Buying a desk and taking a project in one frame with the storage nearly full, at every room
// left from none to plenty: the next page finds all of the frame or none of it, and when none it
// is told, as long as the note itself found room.
TEST_F(LocalStorage, WithTheStorageNearlyFullAFrameLandsWholeOrNotAtAll) {
    Storage company;
    company.entries = {{"Revenue", "i:6000"},
                       {"ProjectNumber", "i:1"},
                       {"Project_Ids:", "s:1,"},
                       {"ProjectPrice:1", "i:250"},
                       {"Project:1 timeline", "i:300"}};
    // The five entries take 87 bytes. The frame adds 56 to them: 12 for the desk, 19 for the
    // price, 23 for the timeline and 2 for the longer project list. The journal needs its own room
    // on top while it stands.
    const size_t used = company.Used();
    int whole = 0, none = 0, told = 0;
    for (size_t room = 0; room < 400; ++room) {
        SCOPED_TRACE(room);
        storage = company;
        storage.quota = used + room;
        {
            // The inner block destroys this store before the next page opens, so only what reached
            // storage carries over.
            auto store = Open();
            store->SetInt("Desk_Id:0", 1);
            store->SetInt("Revenue", 5900);
            store->SetInt("ProjectNumber", 2);
            store->SetInt("ProjectPrice:2", 300);
            store->SetString("Project_Ids:", "1,2,");
            store->SetInt("Project:2 timeline", 250);
            store->Commit();
        }
        auto page = Open();
        // The desk tells which way the frame went; each of the other values checked must then
        // agree with it, so any mixture of old and new fails.
        const bool bought = page->GetInt("Desk_Id:0", -1) == 1;
        const int taken = page->GetString("Project_Ids:", "") == "1,2," ? 1 : 0;
        EXPECT_EQ(page->GetInt("Revenue", 0), bought ? 5900 : 6000);
        EXPECT_EQ(page->GetInt("ProjectNumber", 0), bought ? 2 : 1);
        EXPECT_EQ(page->GetInt("Project:2 timeline", 0), bought ? 250 : 0);
        EXPECT_EQ(taken, bought ? 1 : 0);
        const std::string notice = page->TakeNotice();
        whole += bought;
        none += !bought;
        if (!bought && !notice.empty()) {
            ++told;
            // All six changes are counted, with the first three named in byte order, where ':'
            // sorts before 'N'.
            EXPECT_NE(
                notice.find("were not saved (6 changes (Desk_Id:0, Project:2 timeline, ProjectNumber, ...))"),
                std::string::npos)
                << notice;
        }
        if (bought) {
            EXPECT_EQ(notice, "");
        }
    }
    // Make sure the range of rooms really met both outcomes; otherwise the checks in the loop
    // could pass without testing one of them.
    EXPECT_GT(whole, 0);
    EXPECT_GT(told, 0);
    EXPECT_GT(none, told);  // with no room at all, not even the note fits
}

TEST_F(LocalStorage, AJournalLeftByAPageClosedHalfWayIsAppliedWhenTheNextOneOpens) {
    storage.entries = {{"Revenue", "i:6000"}};
    storage.records["journal"] = df::EncodeJournal({{"Revenue", "i:5900"}, {"Desk_Id:0", "i:1"}});
    auto store = Open();
    EXPECT_EQ(store->GetInt("Revenue", 0), 5900);
    EXPECT_EQ(store->GetInt("Desk_Id:0", 0), 1);
    // Opening alone writes the journal's values into the entries and removes it; no Commit is
    // needed.
    EXPECT_EQ(storage.entries["Revenue"], "i:5900");
    EXPECT_EQ(storage.entries["Desk_Id:0"], "i:1");
    EXPECT_TRUE(storage.records.empty());

    // A batch stopped half way leaves its journal; once the rest lands, even alone, it goes, so it
    // never brings back a value written after it.
    auto half = Open();
    storage.refusedKeys = {"Skill:1"};  // written after Revenue: the batch goes in key order
    half->SetInt("Revenue", 5800);
    half->SetFloat("Skill:1", 0.5f);
    half->Commit();
    EXPECT_EQ(storage.entries["Revenue"], "i:5800");
    // The browser still refuses this entry, so the new page can only have the value from the
    // journal.
    EXPECT_EQ(Open()->GetFloat("Skill:1", 0.0f), 0.5f);
    storage.refusedKeys.clear();
    half->Save();
    // Were the journal still there, the next page would put its 5800 back over this 5700.
    half->SetInt("Revenue", 5700);
    half->Commit();
    EXPECT_TRUE(storage.records.empty());
    EXPECT_EQ(Open()->GetInt("Revenue", 0), 5700);
    EXPECT_EQ(Open()->GetFloat("Skill:1", 0.0f), 0.5f);

    // Every key and value, any bytes, comes back out of a journal; a damaged one is left alone.
    const df::StoreBatch batch = {{std::string("a\0:=-", 5), std::string("s:\n9:x", 6)},
                                  {"gone", std::nullopt}};
    // The key and value contain the ':' and '=' that the journal itself uses, a newline and a \0,
    // so they can only be told apart by their lengths. The empty optional is a removal and must
    // come back as one.
    EXPECT_EQ(df::DecodeJournal(df::EncodeJournal(batch)), batch);
    // An empty text, a key with no value, a length of 9 with one byte after it, an unknown mark
    // and a different first line. Each gives no batch at all rather than the part that could be
    // read.
    for (const char* damaged : {"", "deskforge-journal 1\n3:abc", "deskforge-journal 1\n3:abc=9:x",
                                "deskforge-journal 1\n3:abc?", "deskforge-journal 2\n"})
        EXPECT_EQ(df::DecodeJournal(damaged), std::nullopt) << damaged;
}

TEST_F(LocalStorage, ATabWhoseSaveAnotherTabTookOverStopsSavingAndSaysSo) {
    storage.records["owner"] = "tab-a";
    auto first = Open("tab-a");
    first->SetInt("Revenue", 6100);
    first->Commit();
    EXPECT_EQ(storage.entries["Revenue"], "i:6100");

    storage.records["owner"] = "tab-b";  // the later tab took the save over
    // The store was opened as tab-a but the record now names tab-b, so neither Commit nor Save may
    // touch the entries.
    first->SetInt("Revenue", 6200);
    first->SetInt("Chair_Id:0", 1);
    first->Commit();
    first->Save();
    EXPECT_EQ(storage.entries["Revenue"], "i:6100");
    EXPECT_EQ(storage.entries.count("Chair_Id:0"), 0u);
    EXPECT_EQ(first->SaveProblem(), "this save is now played in another tab; this tab no longer saves");
    EXPECT_EQ(first->GetInt("Revenue", 0), 6200);  // the earlier tab plays on, unsaved
}

TEST_F(LocalStorage, APlayerWhoseBrowserStopsSavingMidGameIsToldAndPlaysOn) {
    // The game owns the store, but the storage behind it stays in the fixture, where the test can
    // make it refuse in mid-game.
    Office g(df::MakeTestServices(1, Open()));
    g.Start();
    g.Frames(1);
    EXPECT_EQ(g.notice(), "");
    ASSERT_TRUE(g.Click("StartBusiness"));
    g.Frames(1);
    ASSERT_EQ(g.world->ActiveSceneName(), "Office1");

    storage.refusing = true;
    g.SetMoney(5000);
    g.Frames(2);  // refused at the end of the first, told in the next
    EXPECT_EQ(g.notice(), Toast::kSavesFailNotice);
    EXPECT_EQ(g.money(), 5000);
    g.Seconds(10);
    EXPECT_EQ(g.world->ActiveSceneName(), "Office1");
    EXPECT_EQ(g.money(), 5000);
    // Once a run: further refusals do not bring it back.
    g.SetMoney(4000);
    g.Frames(2);
    EXPECT_EQ(g.notice(), Toast::kSavesFailNotice);
    // The text stays in the toast after it fades, so only the alpha of 0 shows that the notice did
    // not come up again.
    EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);
}

// Where reports can be written, the refusal writes one, and the notice says where, in the same
// notice that tells the player saves fail: once, however often the browser refuses after.
TEST_F(LocalStorage, ABrowserThatStopsSavingWritesOneReportAndTheNoticeSaysWhereItIs) {
    ScratchDir dir("report");
    app::ProblemReport report(dir.path.string(), &log);
    df::ProblemReporter::Install(&report);
    Office g(df::MakeTestServices(1, Open()));
    g.Start();
    ASSERT_TRUE(g.Click("StartBusiness"));
    g.Frames(1);
    storage.refusing = true;
    g.SetMoney(5000);
    g.Frames(2);
    // Reads the directory anew on each call, so the later check sees any report written since.
    const auto reports = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path / "reports"))
            found.push_back(entry.path().string());
        return found;
    };
    // An ASSERT, because the next line takes the first element.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(g.notice(), std::string(Toast::kSavesFailNotice) + ". A problem report is in " + reports()[0]);
    g.SetMoney(4000);
    g.Seconds(2);
    EXPECT_EQ(reports().size(), 1u);
    // Install was given the address of a local report, which does not outlive this body.
    df::ProblemReporter::Install(nullptr);
}

TEST_F(LocalStorage, AGarbageRevenueStartsTheCompanyAt6000AndThePlayerIsToldOnTheHomeScreen) {
    // The type mark is right but no number follows, so Revenue is treated as missing and the game
    // starts with its own 6000.
    storage.entries["Revenue"] = "i:lots";
    Office g(df::MakeTestServices(1, Open()));
    g.Start();
    g.Frames(1);
    EXPECT_EQ(g.notice(), "1 saved value could not be read and was reset; the originals are kept aside");
    ASSERT_TRUE(g.Click("StartBusiness"));
    g.Frames(1);
    EXPECT_EQ(g.money(), 6000);
    EXPECT_EQ(storage.records["unreadable/Revenue"], "i:lots");
}

TEST_F(LocalStorage, ARemovedKeyIsGoneAfterAReload) {
    auto store = Open();
    store->SetInt("ProjectPrice:4", 250);
    store->SetInt("Revenue", 10);
    // Set and removed before any Commit, so the key must not reach storage along with Revenue.
    store->Remove("ProjectPrice:4");
    EXPECT_FALSE(store->HasKey("ProjectPrice:4"));
    store->Commit();
    // The new store is opened before the old one is destroyed, so it depends on the Commit above
    // and not on anything done at destruction.
    store = Open();
    EXPECT_FALSE(store->HasKey("ProjectPrice:4"));
    EXPECT_EQ(store->GetInt("Revenue", 0), 10);
}
