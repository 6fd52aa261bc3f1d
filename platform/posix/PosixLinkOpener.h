#pragma once
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Links.h"

namespace df {

// Opens links with the desktop's default handler through xdg-open.
class PosixLinkOpener final : public LinkOpener {
public:
    // program: the opener to run, looked up on PATH.
    explicit PosixLinkOpener(std::string program = "xdg-open");
    ~PosixLinkOpener() override;
    PosixLinkOpener(const PosixLinkOpener&) = delete;
    PosixLinkOpener& operator=(const PosixLinkOpener&) = delete;

    // Returns at once; refuses anything but a scheme:// link and logs why.
    void Open(const std::string& url) override;

    // A link we hand to the opener: "scheme://rest", the scheme as URLs spell it (a letter, then
    // letters, digits, + - .), something after "://", and no control characters anywhere.
    static bool IsOpenableUrl(std::string_view url);

private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace df
