/*
 * Keeps typed values in one ordered map of variants and answers reads from it. The getters share
 * Read, which yields the caller's default for a missing key or another type. Archive moves the
 * whole map into a second one under an unused name, and the store goes on empty.
 */
#include "platform/store/MemoryPreferenceStore.h"

namespace df {

namespace {
// D may differ from T: for strings the fallback is a view, and T(fallback) makes the owned copy.
template <class T, class Map, class D>
T Read(const Map& values, std::string_view key, D fallback) {
    auto it = values.find(key);
    if (it == values.end()) return T(fallback);
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T(fallback);  // stored under another type
}
}  // namespace

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Read<int>(values_, key, defaultValue);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Read<float>(values_, key, defaultValue);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read<std::string>(values_, key, defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    // Assigning replaces the old type too, so a later GetString on this key yields its default.
    values_[std::string(key)] = value;
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

void MemoryPreferenceStore::Remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PreferenceStore::Type> MemoryPreferenceStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Relies on Value listing its alternatives in the order of Type: int 0, float 1, string 2.
    // Change both together.
    return static_cast<Type>(it->second.index());
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

PreferenceStore::Archived MemoryPreferenceStore::Archive(const std::string& name) {
    std::string where = name;
    // With "old" and "old-2" taken, this settles on "old-3", so no earlier archive is overwritten.
    for (int n = 2; archives_.count(where); ++n) where = name + "-" + std::to_string(n);
    archives_[where] = std::move(values_);
    // A moved-from map is valid but not guaranteed empty.
    values_.clear();
    return {where, {}};
}

}  // namespace df
