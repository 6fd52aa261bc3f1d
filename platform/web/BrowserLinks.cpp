/*
 * Opens links in a new tab and shares screenshots, each after passing the call to the recording
 * base class. Share loads the picture from its file and hands it to the page; an answer of 2 makes
 * it download the picture and notify the player.
 */
#include "platform/web/BrowserLinks.h"

#include <emscripten.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Process.h"
#include "platform/web/BrowserDownload.h"

// clang-format off
EM_JS(void, df_open_link, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// 1: handed to the share sheet; 2: the text copied instead, for the picture to be downloaded.
EM_JS(int, df_share, (const uint8_t* png, uint32_t size, const char* name, const char* subject, const char* text), {
    const bytes = HEAPU8.slice(png, png + size);
    const fileName = UTF8ToString(name);
    const title = UTF8ToString(subject);
    const body = UTF8ToString(text);
    const file = new File([bytes], fileName, {type: "image/png"});
    const data = {files: [file], title: title, text: body};
    if (navigator.canShare && navigator.share && navigator.canShare(data)) {
        // What the player picks, or a cancel, is theirs.
        navigator.share(data).catch(function(e) { console.warn("share: " + e); });
        // The promise is still pending here, so a share that fails later only leaves a console
        // warning and starts no download.
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(body).catch(function(e) { console.warn("clipboard: " + e); });
    Module.deskforgeLastDownload = {name: fileName, size: size, text: body};
    return 2;
});
// clang-format on

namespace df {

void BrowserLinkOpener::Open(const std::string& url) {
    RecordingLinkOpener::Open(url);
    df_open_link(url.c_str());
}

void BrowserShareSheet::Share(const Request& request) {
    RecordingShareSheet::Share(request);
    std::ifstream file(request.file, std::ios::binary);
    const std::vector<char> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The buffer iterators leave the stream's flags alone, so this catches a file that did not
    // open. An empty file passes.
    if (!file.good() && !file.eof()) {
        LogLine("Share: cannot read " + request.file);
        return;
    }
    const size_t slash = request.file.rfind('/');
    // "shots/a.png" is offered as "a.png"; a path without a slash is used whole.
    const std::string name = slash == std::string::npos ? request.file : request.file.substr(slash + 1);
    // The page copies the picture before returning, so png may die with this call even while the
    // share sheet is open.
    if (df_share(reinterpret_cast<const uint8_t*>(png.data()), static_cast<uint32_t>(png.size()),
                 name.c_str(), request.subject.c_str(), request.text.c_str()) == 2) {
        OfferDownload(name, png.data(), png.size(), "image/png");
        notify_(kFallbackNotice);
    }
}

}  // namespace df
