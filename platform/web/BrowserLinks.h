#pragma once
#include <functional>
#include <string>

#include "platform/services/Links.h"

namespace df {

// Links open in a new tab that cannot reach back into the game's page.
class BrowserLinkOpener final : public RecordingLinkOpener {
public:
    void Open(const std::string& url) override;
};

// The Web Share API with the picture as a PNG file, the subject and the text, where the browser can
// share files. Elsewhere the picture is downloaded and the text copied to the clipboard, and the
// player is told so through notify.
class BrowserShareSheet final : public RecordingShareSheet {
public:
    static constexpr const char* kFallbackNotice =
        "This browser cannot share pictures: the screenshot was downloaded and the text copied";

    explicit BrowserShareSheet(std::function<void(const std::string&)> notify) : notify_(std::move(notify)) {}
    void Share(const Request& request) override;

private:
    std::function<void(const std::string&)> notify_;
};

}  // namespace df
