/*
 * Keeps each share request as given in a list, and logs a copy whose fields OneLine has escaped.
 */
#include "platform/posix/LoggingShareSheet.h"

#include "platform/core/Process.h"
#include "platform/posix/OneLine.h"

namespace df {

void LoggingShareSheet::Share(const Request& request) {
    shared.push_back(request);
    LogLine("share: file \"" + OneLine(request.file) + "\" subject \"" + OneLine(request.subject) +
            "\" text \"" + OneLine(request.text) + "\"");
}

}  // namespace df
