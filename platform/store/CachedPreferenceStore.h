#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PreferenceStore.h"

namespace df {

// A store that keeps every value in memory and serves reads from there: the backends load it once
// at start and keep it in step with every write, so a read never waits for a file or a browser.
class CachedPreferenceStore : public PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override { return Read<int>(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return Read<float>(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return Read<std::string>(key, defaultValue);
    }
    bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
    std::optional<Type> TypeOf(std::string_view key) const override { return memory_.TypeOf(key); }
    std::vector<std::string> Keys() const override { return memory_.Keys(); }

protected:
    // A read found the key under another type than it asked for, and yields its default.
    virtual void ReadAsDefault(std::string_view key) const { (void)key; }

    MemoryPreferenceStore memory_;

private:
    template <class T, class D>
    T Read(std::string_view key, D fallback) const {
        const auto& values = memory_.Values();
        const auto it = values.find(key);
        if (it == values.end()) return T(fallback);
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        ReadAsDefault(key);
        return T(fallback);
    }
};

}  // namespace df
