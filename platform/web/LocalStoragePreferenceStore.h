#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/CachedPreferenceStore.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PreferenceStore.h"
#include "platform/web/StoreJournal.h"

namespace df {

// The browser's localStorage as the store reaches it: text entries under text keys. Keys and values
// are byte strings; the page keeps only the game's own entries apart from anything else it stores.
class TextEntries {
public:
    struct Entry {
        std::string key;
        // Empty when the browser holds something under the key that cannot be our bytes.
        std::optional<std::string> value;
    };
    virtual ~TextEntries() = default;
    // Every entry of the game, read once at start.
    virtual std::vector<Entry> ReadAll() = 0;
    // Empty when the entry was stored; otherwise the browser's reason (quota, private mode).
    virtual std::string Write(std::string_view key, std::string_view value) = 0;
    virtual void Remove(std::string_view key) = 0;

    // The store's own records, beside the game's entries and never among them: the journal, the
    // note of what a session could not save, the tab that owns the save.
    virtual std::optional<std::string> ReadRecord(std::string_view name) = 0;
    virtual std::string WriteRecord(std::string_view name, std::string_view value) = 0;
    virtual void RemoveRecord(std::string_view name) = 0;
    // Moves the entry, whatever it holds, to the record "unreadable/" + key, where an original kept
    // earlier stays as it is. Empty when the entry is gone from the game's, else why not.
    virtual std::string SetAside(std::string_view key) = 0;
};

// The web store: one localStorage entry per key, its value the type's letter, ":" and the value as
// text, so the saves read plainly in the browser's tools:
//
//   i:42          int, decimal
//   f:0.300000012 float, nine significant digits (every float comes back bit for bit; inf, nan)
//   s:1,2,        string, the bytes as they are
//
// Reads are served from a copy in memory loaded at open. A frame's writes go to the browser
// together at its end, all or none: first the whole batch as one journal record, then the entries,
// then the journal goes; a page closed half way has the journal applied when it opens next.
//
// An entry that cannot be read back as its type is set aside under a record of its own (the
// player's original is kept) and reads as missing. When the browser refuses a frame's writes, the
// values are kept for this run and tried again now and then and at every Save, one log line says
// so, SaveProblem tells the game (which shows the player a notice), and a note of what is unsaved
// tells the next page. What the player should hear of the save as it opened is in TakeNotice.
//
// Given an owner (the page's tab), the store saves only while the record "owner" names it: a tab
// that took the save over writes its own name there, and this one stops saving and says so.
class LocalStoragePreferenceStore : public CachedPreferenceStore {
public:
    // Never fails: with no readable entries the store starts empty.
    static std::unique_ptr<LocalStoragePreferenceStore> Open(std::unique_ptr<TextEntries> entries, Log& log,
                                                             std::string owner = {});

    LocalStoragePreferenceStore(std::unique_ptr<TextEntries> entries, Log& log, std::string owner);

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Remove(std::string_view key) override;
    void Commit() override { Flush(false); }
    void Save() override { Flush(true); }
    std::string SaveProblem() const override { return problem_; }
    std::string TakeNotice() override { return std::move(notice_); }

    // The text an entry holds for a value, and the value an entry's text holds (nothing when it
    // cannot be read as any type).
    static std::string Encode(const MemoryPreferenceStore::Value& value);
    static std::optional<MemoryPreferenceStore::Value> Decode(std::string_view text);

    // While the browser refuses, a frame's commit tries again only every this many frames.
    static constexpr int kRetryEvery = 30;

private:
    void Load();
    void ReplayJournal(std::vector<std::string>& unreadable);
    void SetAsideUnreadable(const std::vector<std::string>& unreadable);
    void TellWhatTheLastSessionLost();
    void Change(std::string_view key, const MemoryPreferenceStore::Value& value);
    void Flush(bool now);
    std::string WriteBatch();
    void Refused(const std::string& reason);

    std::unique_ptr<TextEntries> entries_;
    Log& log_;
    std::string owner_;
    std::string problem_;
    std::string notice_;
    // Written in memory, not yet in the browser's hands.
    StoreBatch pending_;
    bool journalLeft_ = false;
    bool refusing_ = false;
    int sinceRefusal_ = 0;
    size_t notedLost_ = 0;
    bool fenced_ = false;
};

}  // namespace df
