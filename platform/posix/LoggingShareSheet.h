#pragma once
#include <vector>

#include "platform/services/Links.h"

namespace df {

// Desktops have no share sheet: a share request is written to the log in one line and remembered.
class LoggingShareSheet final : public ShareSheet {
public:
    void Share(const Request& request) override;
    std::vector<Request> shared;
};

}  // namespace df
