#pragma once
#include <atomic>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace df {

// A name that something looks up often: a node's mesh and material in the renderer's libraries,
// an animation state in its graph. It keeps what the last lookup found, so that asking again finds
// it without hashing or comparing the name; giving it another name forgets that. Its holders read
// and write it as the string it is.
class LookupName {
public:
    LookupName() = default;
    LookupName(const char* text) : text_(text) {}
    LookupName(std::string text) : text_(std::move(text)) {}
    LookupName& operator=(std::string_view text) {
        // The same name written again, as a screen that stays lit is every frame, keeps its index.
        if (text_ != text) {
            text_.assign(text.data(), text.size());
            stamp_ = 0;
        }
        return *this;
    }
    LookupName& operator=(const char* text) { return *this = std::string_view(text); }
    LookupName& operator=(const std::string& text) { return *this = std::string_view(text); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    bool empty() const { return text_.empty(); }
    void clear() { *this = std::string_view(); }

    friend bool operator==(const LookupName& a, const LookupName& b) { return a.text_ == b.text_; }
    friend bool operator==(const LookupName& a, const std::string& b) { return a.text_ == b; }
    friend bool operator==(const LookupName& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const LookupName& a, const char* b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const LookupName& name) { return out << name.text_; }

    // What `find` answers for the name, asked again only when the stamp of whoever looks it up has
    // changed since (a library takes a new stamp whenever what its names mean may change).
    template <class Find>
    int Resolve(uint64_t stamp, Find find) const {
        if (stamp_ != stamp) {
            index_ = find(text_);
            stamp_ = stamp;
        }
        return index_;
    }
    // Unique in the process, so that no two lookups, nor two states of one, share a stamp.
    static uint64_t NewStamp() {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }

private:
    std::string text_;
    mutable uint64_t stamp_ = 0;
    mutable int index_ = INT_MIN;
};

}  // namespace df
