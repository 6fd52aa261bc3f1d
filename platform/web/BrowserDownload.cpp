/*
 * Copies the given bytes out of the program's memory into a Blob and clicks a temporary link to
 * it, so the browser saves them as a file.
 */
#include "platform/web/BrowserDownload.h"

#include <emscripten.h>

#include <cstdint>

// clang-format off
EM_JS(void, df_download, (const char* name, const uint8_t* bytes, uint32_t size, const char* type), {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], {type: UTF8ToString(type)}));
    link.download = UTF8ToString(name);
    link.rel = "noopener";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});
// clang-format on

namespace df {

// The page has its own copy of the bytes before this returns, so the caller may free them.
void OfferDownload(const std::string& name, const void* bytes, size_t size, const char* type) {
    df_download(name.c_str(), static_cast<const uint8_t*>(bytes), static_cast<uint32_t>(size), type);
}

}  // namespace df
