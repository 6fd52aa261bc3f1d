#include "platform/web/LocalStoragePreferenceStore.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace df {

namespace {

// How many unreadable keys a log line names.
constexpr size_t kNamedSkips = 5;

// The classic locale, so a player's decimal comma never reaches the saves.
std::string FloatText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(std::numeric_limits<float>::max_digits10);
    out << value;
    return out.str();
}

std::optional<float> ParseFloat(std::string_view text) {
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::unique_ptr<LocalStoragePreferenceStore> LocalStoragePreferenceStore::Open(
    std::unique_ptr<TextEntries> entries, Log& log) {
    auto store = std::make_unique<LocalStoragePreferenceStore>(std::move(entries), log);
    store->Load();
    return store;
}

LocalStoragePreferenceStore::LocalStoragePreferenceStore(std::unique_ptr<TextEntries> entries, Log& log)
    : entries_(std::move(entries)), log_(log) {}

std::string LocalStoragePreferenceStore::Encode(const MemoryPreferenceStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return "f:" + FloatText(*f);
    return "s:" + std::get<std::string>(value);
}

std::optional<MemoryPreferenceStore::Value> LocalStoragePreferenceStore::Decode(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string_view body = text.substr(2);
    switch (text[0]) {
        case 'i':
            if (auto i = ParseInt(body)) return *i;
            return std::nullopt;
        case 'f':
            if (auto f = ParseFloat(body)) return *f;
            return std::nullopt;
        case 's':
            return std::string(body);
        default:
            return std::nullopt;
    }
}

void LocalStoragePreferenceStore::Load() {
    size_t skipped = 0;
    std::string named;
    for (TextEntries::Entry& entry : entries_->ReadAll()) {
        std::optional<MemoryPreferenceStore::Value> value;
        if (entry.value) value = Decode(*entry.value);
        if (value) {
            memory_.Put(std::move(entry.key), std::move(*value));
        } else if (skipped++ < kNamedSkips) {
            named += std::string(named.empty() ? "" : ", ") + "\"" + entry.key + "\"";
        }
    }
    if (skipped != 0)
        log_.Write("Preference store in the browser: skipped " + std::to_string(skipped) +
                   " entries it cannot read (" + named + (skipped > kNamedSkips ? ", ..." : "") +
                   "); they stay until written again");
}

void LocalStoragePreferenceStore::Write(std::string_view key, const MemoryPreferenceStore::Value& value) {
    const std::string refused = entries_->Write(key, Encode(value));
    if (!refused.empty()) {
        unsaved_.emplace(key);
        // Once refused, the player has been told; a full quota would otherwise log every frame.
        if (!problem_.empty()) return;
        problem_ = "the browser refused to save \"" + std::string(key) + "\" (" + refused +
                   "); changes are kept for this session only";
        log_.Write("Preference store in the browser: " + problem_);
        return;
    }
    unsaved_.erase(std::string(key));
    // Room again (the player cleared some space): what was refused earlier follows, so the saves
    // never hold half of one action.
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const auto kept = memory_.Values().find(*it);
        if (kept == memory_.Values().end())
            entries_->Remove(*it);
        else if (!entries_->Write(*it, Encode(kept->second)).empty())
            break;
        it = unsaved_.erase(it);
    }
}

void LocalStoragePreferenceStore::SetInt(std::string_view key, int value) {
    memory_.SetInt(key, value);
    Write(key, value);
}

void LocalStoragePreferenceStore::SetFloat(std::string_view key, float value) {
    memory_.SetFloat(key, value);
    Write(key, value);
}

void LocalStoragePreferenceStore::SetString(std::string_view key, std::string_view value) {
    memory_.SetString(key, value);
    Write(key, std::string(value));
}

void LocalStoragePreferenceStore::Remove(std::string_view key) {
    memory_.Remove(key);
    unsaved_.erase(std::string(key));
    entries_->Remove(key);
}

}  // namespace df
