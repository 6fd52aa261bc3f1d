#include "platform/web/LocalStoragePreferenceStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/services/ProblemReporter.h"

namespace df {

namespace {

// How many keys a log line or a notice names.
constexpr size_t kNamedKeys = 3;

constexpr std::string_view kJournal = "journal";
constexpr std::string_view kLost = "lost";
constexpr std::string_view kOwner = "owner";

// "3 values (Revenue, Level, Value)": how many and the first few by name.
template <class Keys>
std::string Counted(size_t count, const Keys& keys, const char* what) {
    std::string text = std::to_string(count) + " " + what + (count == 1 ? "" : "s") + " (";
    size_t named = 0;
    for (const auto& key : keys) {
        if (named == kNamedKeys) {
            text += ", ...";
            break;
        }
        text += std::string(named++ == 0 ? "" : ", ") + std::string(key);
    }
    return text + ")";
}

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
    std::unique_ptr<TextEntries> entries, Log& log, std::string owner) {
    auto store = std::make_unique<LocalStoragePreferenceStore>(std::move(entries), log, std::move(owner));
    store->Load();
    return store;
}

LocalStoragePreferenceStore::LocalStoragePreferenceStore(std::unique_ptr<TextEntries> entries, Log& log,
                                                         std::string owner)
    : entries_(std::move(entries)), log_(log), owner_(std::move(owner)) {}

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
    std::vector<std::string> unreadable;
    for (TextEntries::Entry& entry : entries_->ReadAll()) {
        std::optional<MemoryPreferenceStore::Value> value;
        if (entry.value) value = Decode(*entry.value);
        if (value)
            memory_.Put(std::move(entry.key), std::move(*value));
        else
            unreadable.push_back(std::move(entry.key));
    }
    ReplayJournal(unreadable);
    SetAsideUnreadable(unreadable);
    TellWhatTheLastSessionLost();
    // A journal left by a page closed half way lands now.
    Flush(true);
}

// The page closed between the journal and the last of its entries: the journal is the truth.
void LocalStoragePreferenceStore::ReplayJournal(std::vector<std::string>& unreadable) {
    const std::optional<std::string> journal = entries_->ReadRecord(kJournal);
    if (!journal) return;
    std::optional<StoreBatch> batch = DecodeJournal(*journal);
    if (!batch) {
        log_.Write(
            "Preference store in the browser: the journal of an unfinished save cannot be read; left as it "
            "is");
        return;
    }
    for (auto& [key, text] : *batch) {
        std::optional<MemoryPreferenceStore::Value> value;
        if (text) value = Decode(*text);
        if (!value) {
            memory_.Remove(key);
            continue;
        }
        memory_.Put(key, *value);
        unreadable.erase(std::remove(unreadable.begin(), unreadable.end(), key), unreadable.end());
    }
    pending_ = std::move(*batch);
    journalLeft_ = true;
}

// What cannot be read reads as missing, as the game's rules say for a value it never wrote; the
// player's original goes aside, so nothing they had is thrown away unseen.
void LocalStoragePreferenceStore::SetAsideUnreadable(const std::vector<std::string>& unreadable) {
    if (unreadable.empty()) return;
    size_t kept = 0;
    for (const std::string& key : unreadable) kept += entries_->SetAside(key).empty();
    const std::string values = Counted(unreadable.size(), unreadable, "saved value");
    log_.Write("Preference store in the browser: " + values + " could not be read; " + std::to_string(kept) +
               " set aside as \"deskforge:unreadable/\" + key" +
               (kept < unreadable.size() ? ", the rest left in place" : ""));
    notice_ = std::to_string(unreadable.size()) +
              (unreadable.size() == 1 ? " saved value" : " saved values") + " could not be read and " +
              (unreadable.size() == 1 ? "was" : "were") + " reset; the originals are kept aside";
}

void LocalStoragePreferenceStore::TellWhatTheLastSessionLost() {
    const std::optional<std::string> lost = entries_->ReadRecord(kLost);
    if (!lost) return;
    entries_->RemoveRecord(kLost);
    log_.Write("Preference store in the browser: the last session could not save " + *lost);
    const std::string told =
        "The browser's storage was full: the last changes of your previous visit were not saved (" + *lost +
        ")";
    notice_ = notice_.empty() ? told : notice_ + ". " + told;
}

void LocalStoragePreferenceStore::Change(std::string_view key, const MemoryPreferenceStore::Value& value) {
    pending_.insert_or_assign(std::string(key), Encode(value));
}

void LocalStoragePreferenceStore::SetInt(std::string_view key, int value) {
    memory_.SetInt(key, value);
    Change(key, value);
}

void LocalStoragePreferenceStore::SetFloat(std::string_view key, float value) {
    memory_.SetFloat(key, value);
    Change(key, value);
}

void LocalStoragePreferenceStore::SetString(std::string_view key, std::string_view value) {
    memory_.SetString(key, value);
    Change(key, std::string(value));
}

void LocalStoragePreferenceStore::Flush(bool now) {
    if (pending_.empty() || fenced_) return;
    // A full quota would otherwise be tried, and refused, every frame.
    if (refusing_ && !now && ++sinceRefusal_ < kRetryEvery) return;
    sinceRefusal_ = 0;
    if (!owner_.empty() && entries_->ReadRecord(kOwner) != owner_) {
        fenced_ = true;
        pending_.clear();
        problem_ = "this save is now played in another tab; this tab no longer saves";
        log_.Write("Preference store in the browser: " + problem_);
        return;
    }
    const std::string refused = WriteBatch();
    if (!refused.empty()) return Refused(refused);
    refusing_ = false;
    if (notedLost_ != 0) {
        entries_->RemoveRecord(kLost);
        notedLost_ = 0;
    }
}

// Empty when the whole batch is in the browser's hands. A single entry is written as it is: one
// item lands whole or not at all by itself.
std::string LocalStoragePreferenceStore::WriteBatch() {
    // A journal left in the browser by a batch that stopped half way holds older values: it is
    // replaced, even for one entry, and only goes once everything has landed.
    const bool journaled = pending_.size() > 1 || journalLeft_;
    if (journaled) {
        if (std::string refused = entries_->WriteRecord(kJournal, EncodeJournal(pending_)); !refused.empty())
            return refused;
    }
    // What has landed leaves the batch; should an entry be refused, the journal still holds the
    // rest, and the next journal (this batch's rest and the frames after it) replaces it.
    for (auto it = pending_.begin(); it != pending_.end(); it = pending_.erase(it)) {
        if (!it->second) {
            entries_->Remove(it->first);
        } else if (std::string refused = entries_->Write(it->first, *it->second); !refused.empty()) {
            journalLeft_ = journaled;
            return refused;
        }
    }
    if (journaled) entries_->RemoveRecord(kJournal);
    journalLeft_ = false;
    return {};
}

void LocalStoragePreferenceStore::Refused(const std::string& reason) {
    refusing_ = true;
    std::vector<std::string> keys;
    for (const auto& [key, value] : pending_) keys.push_back(key);
    if (problem_.empty()) {
        // Once refused, the player has been told.
        problem_ = "the browser refused to save " + Counted(keys.size(), keys, "value") + " (" + reason +
                   "); changes are kept for this session only";
        log_.Write("Preference store in the browser: " + problem_);
        ProblemReporter::SaveFailed("refused", problem_);
    }
    // The next page tells the player what did not make it. A note too big for what is left of the
    // quota is left as it was: this session's notice has told them.
    if (keys.size() != notedLost_ &&
        entries_->WriteRecord(kLost, Counted(keys.size(), keys, "change")).empty())
        notedLost_ = keys.size();
}

void LocalStoragePreferenceStore::Remove(std::string_view key) {
    memory_.Remove(key);
    // Lands with the frame's other writes; the journal knows a removal.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

}  // namespace df
