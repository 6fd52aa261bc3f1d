#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace df {

// A frame's writes to the page's store, by key: the entry's new text, or nothing when the key goes.
using StoreBatch = std::map<std::string, std::optional<std::string>, std::less<>>;

// The journal's text: the whole batch in one localStorage item, so that the browser takes all of
// a frame's writes or none. Keys and values are any bytes, so each goes with its length:
//
//   deskforge-journal 1\n  then per key: "<key length>:<key>" and "=<value length>:<value>" or "-"
std::string EncodeJournal(const StoreBatch& batch);
// Nothing when the text is not a whole journal (a person edited it, say).
std::optional<StoreBatch> DecodeJournal(std::string_view text);

}  // namespace df
