#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "platform/web/LocalStoragePreferenceStore.h"
#include "support/Office.h"

namespace {

using Value = df::MemoryPreferenceStore::Value;

// The page's localStorage: entries in a map that outlives the stores opened over it, so a reopened
// store reads what a reloaded page would. A refusing storage turns every write down as a full quota does.
struct Storage {
    std::map<std::string, std::optional<std::string>> entries;
    bool refusing = false;
    int writes = 0;
};

class FakeEntries final : public df::TextEntries {
public:
    explicit FakeEntries(Storage& storage) : storage_(storage) {}
    std::vector<Entry> ReadAll() override {
        std::vector<Entry> all;
        for (const auto& [key, value] : storage_.entries) all.push_back({key, value});
        return all;
    }
    std::string Write(std::string_view key, std::string_view value) override {
        ++storage_.writes;
        if (storage_.refusing) return "QuotaExceededError: the quota has been exceeded";
        storage_.entries[std::string(key)] = std::string(value);
        return {};
    }
    void Remove(std::string_view key) override { storage_.entries.erase(std::string(key)); }

private:
    Storage& storage_;
};

struct LocalStorage : ::testing::Test {
    Storage storage;
    df::Log log;
    std::unique_ptr<df::LocalStoragePreferenceStore> Open() {
        return df::LocalStoragePreferenceStore::Open(std::make_unique<FakeEntries>(storage), log);
    }
};

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

TEST_F(LocalStorage, EveryValueComesBackAfterAReloadAsItWasWritten) {
    const float denormal = std::numeric_limits<float>::denorm_min();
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
        if (const int* i = std::get_if<int>(&c.value)) writer->SetInt(c.key, *i);
        if (const float* f = std::get_if<float>(&c.value)) writer->SetFloat(c.key, *f);
        if (const auto* s = std::get_if<std::string>(&c.value)) writer->SetString(c.key, *s);
    }
    writer->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

    auto reader = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(reader->HasKey(c.key));
        EXPECT_EQ(reader->TypeOf(c.key), static_cast<df::PreferenceStore::Type>(c.value.index()));
        if (const int* i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(reader->GetInt(c.key, 0), *i);
        } else if (const float* f = std::get_if<float>(&c.value)) {
            EXPECT_EQ(Bits(reader->GetFloat(c.key, 9.0f)), Bits(*f));
        } else {
            EXPECT_EQ(reader->GetString(c.key, "x"), std::get<std::string>(c.value));
        }
    }
    EXPECT_TRUE(std::isnan(reader->GetFloat("nan", 0.0f)));
    // The saves read plainly in the browser's tools.
    EXPECT_EQ(storage.entries["Level"], "i:2");
    EXPECT_EQ(storage.entries["Volume"], "f:0.300000012");
    EXPECT_EQ(storage.entries["Project_Ids:"], "s:4,7,");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalStorage, EachChangeIsWrittenThroughAndTheLatestTypeWins) {
    auto store = Open();
    store->SetInt("Revenue", 6000);
    EXPECT_EQ(storage.entries["Revenue"], "i:6000");
    store->SetString("Revenue", "lots");
    EXPECT_EQ(storage.entries["Revenue"], "s:lots");
    EXPECT_EQ(Open()->GetInt("Revenue", 7), 7);
    EXPECT_EQ(Open()->GetString("Revenue", ""), "lots");
}

TEST_F(LocalStorage, AnEntryThatCannotBeReadIsSkippedAndKeptUntilWrittenAgain) {
    const std::optional<std::string> unreadable[] = {
        std::nullopt, "",      "i",    "i:",     "i:12x", "i: 5", "i:+5", "i:99999999999",
        "f:",         "f:abc", "f: 1", "f:1e99", "x:1",   "s",    "42",
    };
    for (size_t n = 0; n < std::size(unreadable); ++n)
        storage.entries["bad" + std::to_string(n)] = unreadable[n];
    storage.entries["Level"] = "i:1";

    auto store = Open();
    EXPECT_EQ(store->GetInt("Level", 0), 1);
    for (size_t n = 0; n < std::size(unreadable); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(store->HasKey("bad" + std::to_string(n)));
        EXPECT_EQ(store->GetInt("bad" + std::to_string(n), -3), -3);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("skipped 15 entries"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(storage.entries["bad4"], "i:12x");

    store->SetInt("bad4", 12);
    EXPECT_EQ(Open()->GetInt("bad4", 0), 12);
}

TEST_F(LocalStorage, ARefusedWriteIsKeptForTheSessionToldOnceAndSavedWhenThereIsRoomAgain) {
    auto store = Open();
    store->SetInt("ProjectNumber", 1);
    EXPECT_EQ(store->SaveProblem(), "");

    storage.refusing = true;
    store->SetInt("ProjectNumber", 2);
    store->SetString("Project_Ids:", "1,2,");
    store->SetFloat("Volume", 0.0f);
    EXPECT_EQ(store->GetInt("ProjectNumber", 0), 2);
    EXPECT_EQ(store->GetString("Project_Ids:", ""), "1,2,");
    EXPECT_NE(store->SaveProblem().find("QuotaExceededError"), std::string::npos);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("ProjectNumber"), std::string::npos);
    EXPECT_EQ(Open()->GetInt("ProjectNumber", 0), 1);

    // The browser takes writes again: what it refused follows the next write.
    storage.refusing = false;
    store->SetInt("Revenue", 6200);
    auto reloaded = Open();
    EXPECT_EQ(reloaded->GetInt("ProjectNumber", 0), 2);
    EXPECT_EQ(reloaded->GetString("Project_Ids:", ""), "1,2,");
    EXPECT_EQ(reloaded->GetFloat("Volume", 1.0f), 0.0f);
    EXPECT_EQ(reloaded->GetInt("Revenue", 0), 6200);
    const int writes = storage.writes;
    store->SetInt("Revenue", 6300);
    EXPECT_EQ(storage.writes, writes + 1);
}

TEST_F(LocalStorage, APlayerWhoseBrowserStopsSavingMidGameIsToldAndPlaysOn) {
    Office g(df::MakeTestServices(1, Open()));
    g.Start();
    g.Frames(1);
    EXPECT_EQ(g.notice(), "");
    ASSERT_TRUE(g.Click("StartBusiness"));
    g.Frames(1);
    ASSERT_EQ(g.world->ActiveSceneName(), "Office1");

    storage.refusing = true;
    g.SetMoney(5000);
    g.Frames(1);
    EXPECT_EQ(g.notice(), Toast::kSavesFailNotice);
    EXPECT_EQ(g.money(), 5000);
    g.Seconds(10);
    EXPECT_EQ(g.world->ActiveSceneName(), "Office1");
    EXPECT_EQ(g.money(), 5000);
    // Once a run: further refusals do not bring it back.
    g.SetMoney(4000);
    g.Frames(2);
    EXPECT_EQ(g.notice(), Toast::kSavesFailNotice);
    EXPECT_EQ(Toast::current->_canvasGroup->alpha, 0.0f);
}

TEST_F(LocalStorage, ARemovedKeyIsGoneAfterAReload) {
    auto store = Open();
    store->SetInt("ProjectPrice:4", 250);
    store->SetInt("Revenue", 10);
    store->Remove("ProjectPrice:4");
    EXPECT_FALSE(store->HasKey("ProjectPrice:4"));
    store = Open();
    EXPECT_FALSE(store->HasKey("ProjectPrice:4"));
    EXPECT_EQ(store->GetInt("Revenue", 0), 10);
}
