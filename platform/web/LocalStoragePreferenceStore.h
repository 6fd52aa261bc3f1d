#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/CachedPreferenceStore.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PreferenceStore.h"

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
};

// The web store: one localStorage entry per key, its value the type's letter, ":" and the value as
// text, so the saves read plainly in the browser's tools:
//
//   i:42          int, decimal
//   f:0.300000012 float, nine significant digits (every float comes back bit for bit; inf, nan)
//   s:1,2,        string, the bytes as they are
//
// Every change is written through at once; reads are served from a copy in memory loaded at open.
// An entry that cannot be read back as its type is skipped with one log line and left in place
// until the key is written again. When the browser refuses a write, the value is kept for this run,
// one log line says so, and SaveProblem tells the game, which shows the player a notice; the refused
// keys are written again once the browser takes a write.
class LocalStoragePreferenceStore : public CachedPreferenceStore {
public:
    // Never fails: with no readable entries the store starts empty.
    static std::unique_ptr<LocalStoragePreferenceStore> Open(std::unique_ptr<TextEntries> entries, Log& log);

    LocalStoragePreferenceStore(std::unique_ptr<TextEntries> entries, Log& log);

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Remove(std::string_view key) override;
    // Every write is already in the browser's hands.
    void Save() override {}
    std::string SaveProblem() const override { return problem_; }

    // The text an entry holds for a value, and the value an entry's text holds (nothing when it
    // cannot be read as any type).
    static std::string Encode(const MemoryPreferenceStore::Value& value);
    static std::optional<MemoryPreferenceStore::Value> Decode(std::string_view text);

private:
    void Load();
    void Write(std::string_view key, const MemoryPreferenceStore::Value& value);

    std::unique_ptr<TextEntries> entries_;
    Log& log_;
    std::string problem_;
    // Keys whose latest value the browser refused, tried again after the next write it takes.
    std::set<std::string, std::less<>> unsaved_;
};

}  // namespace df
