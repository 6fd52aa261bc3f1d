#pragma once
#include <cstddef>
#include <string>

namespace df {

// Hands the player bytes as a file their browser downloads under name, of the given MIME type.
void OfferDownload(const std::string& name, const void* bytes, size_t size, const char* type);

}  // namespace df
