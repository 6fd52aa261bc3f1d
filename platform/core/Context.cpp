#include "platform/core/Context.h"

#include "platform/core/Process.h"

namespace df {

namespace {
// Where the fields live while a process runs without a world, as a test of the store's helpers
// does; each process starts it afresh.
std::unique_ptr<Context>& DetachedContext() {
    static std::unique_ptr<Context> context;
    return context;
}
ResetAtProcessStart resetDetached([] { DetachedContext() = std::make_unique<Context>(); });
}  // namespace

Context& Context::Detached() {
    if (!DetachedContext()) DetachedContext() = std::make_unique<Context>();
    return *DetachedContext();
}

size_t Context::NewKey() {
    static size_t next = 0;
    return next++;
}

}  // namespace df
