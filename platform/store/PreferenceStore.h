#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace df {

// The persistent key-value store of the game: int (32-bit), float (single precision) and string
// values under string keys. Every read names the default that a missing key yields; a key stored
// under another type than the one read also yields the default. Writes take effect at once for
// every read; they survive a restart of the process once committed (at the end of their frame).
class PreferenceStore {
public:
    enum class Type { Int, Float, String };

    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Forgets the key: later reads yield their default. Committed with the frame's other writes.
    virtual void Remove(std::string_view key) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    // The type a key is stored under, or nothing when it is missing.
    virtual std::optional<Type> TypeOf(std::string_view key) const = 0;
    // Every stored key, in byte order: what a whole copy of the store (a session's record) walks.
    // A store that cannot list its keys gives none.
    virtual std::vector<std::string> Keys() const { return {}; }
    // Makes the writes so far durable in one go: the world calls it at the end of every frame, so
    // a process killed later keeps them. Stores in memory have nothing to do.
    virtual void Commit() {}
    // Commits at once and, as far as the store's limit on syncs allows, makes every write so far
    // survive a power cut: where the game stops (pause, focus loss, a scene change) is where a player
    // expects it kept.
    virtual void Save() = 0;
    // Why this run's changes will not outlive it (the save file could not be opened for writing),
    // or empty when they will.
    virtual std::string SaveProblem() const { return {}; }
    // What the player should hear once about the save as it was opened (values that could not be
    // read and were reset, changes an earlier session could not save); empty when all is well.
    // Taking it clears it.
    virtual std::string TakeNotice() { return {}; }

    // What opening the store had to mend, for the player to be told: the entries kept and lost
    // of a damaged save, and the stored values that could not be read as what the game asked for
    // (each then read as its default; their originals are kept aside where the store can).
    struct Repairs {
        bool salvaged = false;
        size_t kept = 0;
        size_t lost = 0;
        bool lostCounted = true;  // false: at least `lost`
        size_t reset = 0;
    };
    virtual Repairs Repaired() const { return {}; }

    // Moves everything stored so far aside, kept whole as a store of its own under a name made
    // from `name` beside this store's own data, and goes on empty. `where` names the kept store;
    // on failure `error` says why and nothing has changed.
    struct Archived {
        std::string where;
        std::string error;
    };
    virtual Archived Archive(const std::string& name) {
        (void)name;
        return {{}, "this store cannot keep an old save"};
    }

    // Replaces everything stored with the save in `file` (a copy of this store made earlier), after
    // keeping the current one aside. Nothing changes when it refuses; the error says why. The
    // game's scenes still hold what they read before: restart it afterwards. With onlyCheck
    // nothing is done but the checks.
    virtual std::string Restore(const std::string& file, bool onlyCheck) {
        (void)file;
        (void)onlyCheck;
        return "this store cannot restore a save";
    }
};

}  // namespace df
