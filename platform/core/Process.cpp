#include "platform/core/Process.h"

#include <cassert>
#include <mutex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Files.h"
#include "platform/services/Links.h"
#include "platform/services/Screen.h"
#include "platform/services/SoundDevice.h"

namespace df {

namespace {
// Read by LogLine on any thread; the lock holds the current process (and its log) in place for a
// line's whole write, so a process that ends or hands its services on meanwhile waits for it.
Process* g_current = nullptr;

std::recursive_mutex& CurrentLock() {
    static std::recursive_mutex lock;
    return lock;
}

void SetCurrent(Process* process) {
    std::lock_guard<std::recursive_mutex> lock(CurrentLock());
    g_current = process;
}

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

Process::Services::Services() = default;
Process::Services::~Services() = default;
Process::Services::Services(Services&&) noexcept = default;
Process::Services& Process::Services::operator=(Services&&) noexcept = default;

Process::Process(Services services) : services_(std::move(services)) {
    if (!services_.log) services_.log = std::make_unique<df::Log>();
    assert(services_.store && services_.random && services_.clock && services_.files && services_.links &&
           services_.share && services_.sound && services_.screen && services_.ads);
    SetCurrent(this);
    for (auto& reset : Resets()) reset();
}

Process::~Process() {
    std::lock_guard<std::recursive_mutex> lock(CurrentLock());
    if (g_current == this) g_current = nullptr;
}

Process& Process::Current() {
    assert(g_current && "no process is running");
    return *g_current;
}

bool Process::Exists() {
    return g_current != nullptr;
}

void Process::MakeCurrent() {
    // Written only when it changes: the SDK's threads read it while the frames run.
    if (g_current != this) g_current = this;
}

Process::Services Process::Release() {
    std::lock_guard<std::recursive_mutex> lock(CurrentLock());
    if (g_current == this) g_current = nullptr;
    return std::move(services_);
}

void Process::RegisterReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void LogLine(std::string_view line) {
    std::lock_guard<std::recursive_mutex> lock(CurrentLock());
    if (g_current) g_current->Log().Write(line);
}

}  // namespace df
