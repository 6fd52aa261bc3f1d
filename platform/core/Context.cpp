#include "platform/core/Context.h"

#include "platform/core/Process.h"
#include "platform/core/World.h"

namespace df {

namespace {
// Where the fields live while a process runs without a world, as a test of the store's helpers
// does; each process starts it afresh.
std::unique_ptr<Context>& Detached() {
    static std::unique_ptr<Context> context;
    return context;
}
ResetAtProcessStart resetDetached([] { Detached() = std::make_unique<Context>(); });
}  // namespace

Context& Context::Current() {
    if (World::Exists()) return World::Current().GetContext();
    if (!Detached()) Detached() = std::make_unique<Context>();
    return *Detached();
}

size_t Context::NewKey() {
    static size_t next = 0;
    return next++;
}

}  // namespace df
