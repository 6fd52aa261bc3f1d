/*
 * Turns a batch of store writes into one text and back. Encoding walks the map in key order;
 * decoding checks the header, then eats the text from the front, record by record, until none is
 * left. One malformed record rejects the whole text, so the caller never gets part of a batch.
 */
#include "platform/web/StoreJournal.h"

#include <charconv>

namespace df {

namespace {

constexpr std::string_view kHeader = "deskforge-journal 1\n";

// The length counts bytes, so "ab:c" becomes "4:ab:c" and a colon inside the data does no harm.
void PutSized(std::string& out, std::string_view bytes) {
    out += std::to_string(bytes.size());
    out += ':';
    out.append(bytes.data(), bytes.size());
}

// Reads "<length>:<bytes>" from the front of text.
std::optional<std::string> TakeSized(std::string_view& text) {
    size_t length = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, length);
    // Turns down a missing or overflowing number; stop is compared with end before it is read.
    if (error != std::errc() || stop == text.data() || stop == end || *stop != ':') return std::nullopt;
    text.remove_prefix(static_cast<size_t>(stop - text.data()) + 1);
    // Checked first, because substr would quietly return fewer bytes than the length promises.
    if (length > text.size()) return std::nullopt;
    std::string bytes(text.substr(0, length));
    text.remove_prefix(length);
    return bytes;
}

}  // namespace

std::string EncodeJournal(const StoreBatch& batch) {
    std::string out(kHeader);
    for (const auto& [key, value] : batch) {
        PutSized(out, key);
        if (value) {
            out += '=';
            PutSized(out, *value);
        } else {
            out += '-';
        }
    }
    return out;
}

std::optional<StoreBatch> DecodeJournal(std::string_view text) {
    if (text.substr(0, kHeader.size()) != kHeader) return std::nullopt;
    text.remove_prefix(kHeader.size());
    StoreBatch batch;
    while (!text.empty()) {
        std::optional<std::string> key = TakeSized(text);
        if (!key || text.empty()) return std::nullopt;
        const char op = text.front();
        text.remove_prefix(1);
        if (op == '-') {
            // The empty entry stays in the batch as the order to remove the key. If a key comes
            // twice, its last record wins.
            batch[*key] = std::nullopt;
        } else if (op == '=') {
            std::optional<std::string> value = TakeSized(text);
            if (!value) return std::nullopt;
            batch[*key] = std::move(*value);
        } else {
            return std::nullopt;
        }
    }
    return batch;
}

}  // namespace df
