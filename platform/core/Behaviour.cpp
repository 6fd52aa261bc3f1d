/*
 * Links a behaviour to its world: named operations live here in a map, while timed calls and
 * routines are handed to the world with the behaviour as their owner. Starting either needs an
 * active node, but cancelling needs only a world, so it also works on an inactive one.
 */
#include "platform/core/Behaviour.h"

#include <cassert>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

namespace df {

Behaviour::~Behaviour() {
    if (NodePtr() && Node().GetWorld()) Node().GetWorld()->ForgetBehaviour(*this);
}

bool Behaviour::IsActive() const {
    return NodePtr() && Node().GetWorld() && Node().ActiveInHierarchy();
}

World& Behaviour::GetWorld() const {
    // A precondition, not a runtime test: under NDEBUG the assert vanishes, so callers check for a
    // world first.
    assert(NodePtr() && Node().GetWorld());
    return *Node().GetWorld();
}

void Behaviour::DefineOperation(const std::string& name, std::function<void()> operation) {
    operations_[name] = std::move(operation);
}

bool Behaviour::CallOperation(const std::string& name) {
    auto it = operations_.find(name);
    if (it == operations_.end()) {
        LogLine("No operation named " + name);
        return false;
    }
    // Copy: the operation may redefine itself.
    auto op = it->second;
    op();
    return true;
}

void Behaviour::Invoke(const std::string& name, double delay) {
    if (!IsActive()) return;
    // The -1.0 stands where InvokeRepeating passes its period, and marks a call that does not
    // repeat.
    GetWorld().AddTimedCall(*this, name, delay, -1.0);
}

void Behaviour::InvokeRepeating(const std::string& name, double delay, double period) {
    if (!IsActive()) return;
    GetWorld().AddTimedCall(*this, name, delay, period);
}

void Behaviour::CancelInvoke() {
    // A null name cancels the calls of every name; the overload below passes one name.
    if (NodePtr() && Node().GetWorld()) GetWorld().CancelTimedCalls(*this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (NodePtr() && Node().GetWorld()) GetWorld().CancelTimedCalls(*this, &name);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return NodePtr() && Node().GetWorld() && GetWorld().HasTimedCall(*this, name);
}

void Behaviour::StartRoutine(Routine routine) {
    // A refused routine has still run up to its first wait; only the rest is lost.
    if (!IsActive()) {
        LogLine("A routine cannot start on an inactive object");
        return;
    }
    GetWorld().AddRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    if (NodePtr() && Node().GetWorld()) GetWorld().StopRoutines(*this);
}

}  // namespace df
