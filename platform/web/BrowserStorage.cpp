/*
 * Keeps the game's entries and the store's own records in localStorage, one character from 0 to
 * 255 per byte. The scripts do the browser's side, and BrowserStorage passes them pointers with
 * sizes. Buffers that come back are allocated by the page and freed by the C++ caller. Entries
 * start with "deskforge/" and records with "deskforge:", so reading all entries never picks up a
 * record or an original set aside.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// clang-format off
EM_JS(uint8_t*, df_storage_read_all, (uint32_t* size), {
    const prefix = "deskforge/";
    const entries = [];
    let total = 0;
    const bytesOf = function(text) {
        // Null marks text with a character that does not fit in a byte, which keeps it apart from
        // text that is merely empty.
        for (let i = 0; i < text.length; ++i) if (text.charCodeAt(i) > 255) return null;
        return text;
    };
    let storage = null;
    try { storage = window.localStorage; } catch (e) { return 0; }
    if (!storage) return 0;
    for (let i = 0; i < storage.length; ++i) {
        const name = storage.key(i);
        if (name === null || !name.startsWith(prefix)) continue;
        const key = bytesOf(name.substring(prefix.length));
        // A key that is not bytes cannot be named to the C++ side, so its entry is left out; an
        // unreadable value still travels with its key.
        if (key === null) continue;
        const value = bytesOf(storage.getItem(name) || "");
        entries.push([key, value]);
        // The 9 is the fixed part of a record: 4 bytes of key size, 1 readable flag and 4 bytes of
        // value size. Key "Level" with value "i:42" takes 9 + 5 + 4 = 18. It must match what the
        // loop below writes and ReadAll reads.
        total += 9 + key.length + (value === null ? 0 : value.length);
    }
    const out = _malloc(Math.max(total, 1));
    let at = out;
    const putBytes = function(text) { for (let i = 0; i < text.length; ++i) HEAPU8[at++] = text.charCodeAt(i); };
    // Records follow each other unaligned, so their sizes go through a DataView.
    for (let n = 0; n < entries.length; ++n) {
        const key = entries[n][0];
        const value = entries[n][1];
        // True asks for little-endian, the order in which ReadAll copies the size straight into an
        // integer.
        new DataView(HEAPU8.buffer).setUint32(at, key.length, true); at += 4;
        putBytes(key);
        HEAPU8[at++] = value === null ? 0 : 1;
        const length = value === null ? 0 : value.length;
        new DataView(HEAPU8.buffer).setUint32(at, length, true); at += 4;
        if (value !== null) putBytes(value);
    }
    HEAPU32[size >> 2] = total;
    return out;
});

// One change to localStorage: what 0 stores value under prefix + key, 1 removes prefix + key, 2 moves
// the game's entry "deskforge/" + key, whatever characters it holds, to "deskforge:unreadable/" +
// key (an original kept there earlier stays). prefix is "deskforge/" for the game's entries and
// "deskforge:" for the store's own records. Returns the browser's reason when it refused, else 0.
EM_JS(char*, df_storage_change, (int what, const char* prefix, const uint8_t* key, uint32_t keySize, const uint8_t* value, uint32_t valueSize), {
    const text = function(at, n) {
        let s = "";
        // Each byte becomes an argument of the call, and engines limit how many a call may take,
        // hence the pieces. 10000 bytes go as 8192 and then 1808.
        for (let i = 0; i < n; i += 8192)
            s += String.fromCharCode.apply(null, HEAPU8.subarray(at + i, at + Math.min(n, i + 8192)));
        return s;
    };
    let reason = null;
    try {
        // Reaching localStorage can itself throw, so it sits inside the try and is reported like a
        // full quota.
        const storage = window.localStorage;
        const name = text(key, keySize);
        if (what === 0) {
            storage.setItem(UTF8ToString(prefix) + name, text(value, valueSize));
        } else if (what === 1) {
            storage.removeItem(UTF8ToString(prefix) + name);
        } else {
            const kept = storage.getItem("deskforge/" + name);
            // The copy is stored before the entry is removed: if the quota refuses it, the throw
            // skips the removal and the original stays in place.
            if (kept !== null && storage.getItem("deskforge:unreadable/" + name) === null)
                storage.setItem("deskforge:unreadable/" + name, kept);
            storage.removeItem("deskforge/" + name);
        }
    } catch (e) {
        reason = (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
    }
    if (reason === null) return 0;
    const size = lengthBytesUTF8(reason) + 1;
    const out = _malloc(size);
    stringToUTF8(reason, out, size);
    return out;
});

// The store's record "deskforge:" + name, as bytes; 0 when there is none.
EM_JS(uint8_t*, df_record_read, (const uint8_t* name, uint32_t nameSize, uint32_t* size), {
    let full = "deskforge:";
    for (let i = 0; i < nameSize; ++i) full += String.fromCharCode(HEAPU8[name + i]);
    let text = null;
    try { text = window.localStorage.getItem(full); } catch (e) { return 0; }
    if (text === null) return 0;
    const out = _malloc(Math.max(text.length, 1));
    // The store writes its records in bytes; a character above them reads as nothing we wrote.
    for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = Math.min(text.charCodeAt(i), 255);
    HEAPU32[size >> 2] = text.length;
    return out;
});
// clang-format on

namespace df {

namespace {

// Unpacks the page's buffers into strings and turns each change into one call of
// df_storage_change. It holds no state, so each call sees localStorage as it is at that moment.
class BrowserStorage final : public TextEntries {
public:
    std::vector<Entry> ReadAll() override {
        uint32_t size = 0;
        uint8_t* data = df_storage_read_all(&size);
        std::vector<Entry> entries;
        // Null means the browser gave no storage. A storage without entries gives a buffer of size
        // 0 instead, which still has to be freed.
        if (!data) return entries;
        const uint8_t* at = data;
        const uint8_t* end = data + size;
        auto readSize = [&at] {
            uint32_t n = 0;
            std::memcpy(&n, at, sizeof n);  // little-endian, as the page wrote it
            at += sizeof n;
            return n;
        };
        // Each field moves at forward by its own length, so the reads must keep the page's order:
        // key size, key, flag, value size, value.
        while (at < end) {
            Entry entry;
            const uint32_t keySize = readSize();
            entry.key.assign(reinterpret_cast<const char*>(at), keySize);
            at += keySize;
            const bool readable = *at++ != 0;
            const uint32_t valueSize = readSize();
            // An empty but readable value becomes an empty string; an unreadable one leaves value
            // unset, and its size is 0.
            if (readable) entry.value = std::string(reinterpret_cast<const char*>(at), valueSize);
            at += valueSize;
            entries.push_back(std::move(entry));
        }
        std::free(data);
        return entries;
    }

    std::string Write(std::string_view key, std::string_view value) override {
        return Change(kStore, "deskforge/", key, value);
    }
    void Remove(std::string_view key) override { Change(kRemove, "deskforge/", key, {}); }

    std::optional<std::string> ReadRecord(std::string_view name) override {
        uint32_t size = 0;
        uint8_t* data = df_record_read(reinterpret_cast<const uint8_t*>(name.data()),
                                       static_cast<uint32_t>(name.size()), &size);
        if (!data) return std::nullopt;
        // The size is passed along because a record may hold zero bytes, which would end a plain C
        // string early.
        std::string text(reinterpret_cast<const char*>(data), size);
        std::free(data);
        return text;
    }
    std::string WriteRecord(std::string_view name, std::string_view value) override {
        return Change(kStore, "deskforge:", name, value);
    }
    void RemoveRecord(std::string_view name) override { Change(kRemove, "deskforge:", name, {}); }
    // The page builds both names for this change itself and ignores the prefix and the value.
    std::string SetAside(std::string_view key) override { return Change(kSetAside, "", key, {}); }

private:
    // df_storage_change compares against these numbers, so both sides have to change together.
    enum What { kStore = 0, kRemove = 1, kSetAside = 2 };

    // Returns an empty string when the browser accepted the change, else its reason; callers test
    // only for emptiness.
    static std::string Change(What what, const char* prefix, std::string_view key, std::string_view value) {
        char* refused = df_storage_change(
            what, prefix, reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()),
            reinterpret_cast<const uint8_t*>(value.data()), static_cast<uint32_t>(value.size()));
        if (!refused) return {};
        std::string reason(refused);
        // The reason was allocated by the page, and the string above already holds its copy.
        std::free(refused);
        // A refusal with no words still has to read as one.
        return reason.empty() ? "refused" : reason;
    }
};

}  // namespace

std::unique_ptr<TextEntries> OpenBrowserStorage() {
    return std::make_unique<BrowserStorage>();
}

}  // namespace df
