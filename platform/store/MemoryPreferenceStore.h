#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/store/PreferenceStore.h"

namespace df {

// A store that lives in memory only: for tests, and as the in-memory copy the disk stores serve
// their reads from.
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Remove(std::string_view key) override;
    bool HasKey(std::string_view key) const override;
    std::optional<Type> TypeOf(std::string_view key) const override;
    std::vector<std::string> Keys() const override;
    void Save() override {}

    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }
    void Put(std::string key, Value value) { values_[std::move(key)] = std::move(value); }
    void Clear() { values_.clear(); }

    // Kept in memory under the name as given.
    Archived Archive(const std::string& name) override;
    const std::map<std::string, std::map<std::string, Value, std::less<>>>& Archives() const {
        return archives_;
    }

private:
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::map<std::string, Value, std::less<>>> archives_;
};

}  // namespace df
