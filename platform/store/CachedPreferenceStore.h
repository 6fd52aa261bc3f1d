#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PreferenceStore.h"

namespace df {

// A store that keeps every value in memory and serves reads from there: the backends load it once
// at start and keep it in step with every write, so a read never waits for a file or a browser.
class CachedPreferenceStore : public PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override {
        Expect(key, Type::Int);
        return memory_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        Expect(key, Type::Float);
        return memory_.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        Expect(key, Type::String);
        return memory_.GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
    std::optional<Type> TypeOf(std::string_view key) const override { return memory_.TypeOf(key); }

protected:
    // A read found the key under another type than it asked for, and yields its default.
    virtual void ReadAsDefault(std::string_view key) const { (void)key; }

    MemoryPreferenceStore memory_;

private:
    void Expect(std::string_view key, Type type) const {
        const std::optional<Type> stored = memory_.TypeOf(key);
        if (stored && *stored != type) ReadAsDefault(key);
    }
};

}  // namespace df
