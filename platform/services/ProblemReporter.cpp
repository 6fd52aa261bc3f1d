/*
 * Holds the installed reporter, the failure kinds already reported and one waiting notice as state
 * that the static methods share.
 */
#include "platform/services/ProblemReporter.h"

#include <set>

#include "platform/core/Process.h"

namespace df {

namespace {
ProblemReporter* installed = nullptr;
std::set<std::string> savesReported;
std::string pendingNotice;
// The installed reporter outlives this reset.
ResetAtProcessStart resetReports([] {
    savesReported.clear();
    pendingNotice.clear();
});
}  // namespace

void ProblemReporter::Install(ProblemReporter* reporter) {
    installed = reporter;
}

ProblemReporter* ProblemReporter::Installed() {
    return installed;
}

std::string ProblemReporter::ReportForPlayer() {
    return installed ? installed->Report(kPlayerReason) : kNoReporter;
}

void ProblemReporter::SaveFailed(const std::string& kind, const std::string& message) {
    // The reporter is tested first, so a failure without one does not use up its kind.
    if (!installed || !savesReported.insert(kind).second) return;
    pendingNotice = installed->Report("save failed: " + message);
}

std::string ProblemReporter::TakeNotice() {
    std::string notice;
    notice.swap(pendingNotice);
    return notice;
}

}  // namespace df
