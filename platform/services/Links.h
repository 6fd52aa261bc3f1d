#pragma once
#include <string>
#include <vector>

#include "platform/core/Record.h"

namespace df {

// Opens a link with the platform's default handler. Fire and forget.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// The native share sheet: one file with a subject and a text.
class ShareSheet {
public:
    struct Request {
        std::string file;
        std::string subject;
        std::string text;
    };
    virtual ~ShareSheet() = default;
    virtual void Share(const Request& request) = 0;
};

// Headless forms: they remember what was asked of them. The browser's forms also remember, so the
// console reads a page as it reads a headless run.
class RecordingLinkOpener : public LinkOpener {
public:
    void Open(const std::string& url) override { opened.Add(url); }
    // The newest kKept links.
    static constexpr size_t kKept = 1000;
    Record<std::string> opened{kKept};
};

class RecordingShareSheet : public ShareSheet {
public:
    void Share(const Request& request) override { shared.Add(request); }
    // The newest kKept requests.
    static constexpr size_t kKept = 1000;
    Record<Request> shared{kKept};
};

}  // namespace df
