/*
 * Builds a graph by appending to three lists and resolving each name to an index at once, so that
 * controllers can work with numbers. Entries are not removed or reordered, which keeps those
 * indices valid. A transition can refer only to states and parameters already added, and it is
 * stored only after its names have all been found, so a failed call leaves the graph as it was.
 */
#include "platform/animation/AnimationGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Process.h"

namespace df {

namespace {
constexpr float kMinLength = 1e-3f;
}

int AnimationGraph::AddState(std::string name, float length, bool loop) {
    // A repeated name returns the first state's index, with that state's length and loop flag
    // kept, so the caller still gets a usable index.
    if (const int known = FindState(name); known >= 0) {
        LogLine("AnimationGraph: state " + name + " added twice; the first one stays");
        return known;
    }
    // The negated test also catches NaN. The minimum matters because AnimationController::Advance
    // divides by the length.
    if (!(length >= kMinLength)) length = kMinLength;
    states_.push_back({std::move(name), length, loop});
    stamp_ = LookupName::NewStamp();
    if (entry_ < 0) entry_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

bool AnimationGraph::SetEntry(std::string_view state) {
    const int index = FindState(state);
    if (index < 0) {
        LogLine("AnimationGraph: no state named " + std::string(state) + " to enter");
        return false;
    }
    entry_ = index;
    return true;
}

void AnimationGraph::AddParameter(std::string name, AnimationParameterKind kind, bool initial) {
    if (FindParameter(name) >= 0) {
        LogLine("AnimationGraph: parameter " + name + " added twice; the first one stays");
        return;
    }
    parameters_.push_back({std::move(name), kind, kind == AnimationParameterKind::Bool && initial});
}

void AnimationGraph::AddBool(std::string name, bool initial) {
    AddParameter(std::move(name), AnimationParameterKind::Bool, initial);
}

void AnimationGraph::AddTrigger(std::string name) {
    AddParameter(std::move(name), AnimationParameterKind::Trigger, false);
}

bool AnimationGraph::AddTransition(std::string_view from, std::string_view to,
                                   const std::vector<AnimationCondition>& conditions, float blend,
                                   std::optional<float> exitTime) {
    // FindState answers -1 for an unknown name, which is also the value of kAnyState. Without this
    // check a misspelt source would become a transition from any state.
    const int source = FindState(from);
    if (source < 0) {
        LogLine("AnimationGraph: no state named " + std::string(from) + " to leave");
        return false;
    }
    return Add(source, to, conditions, blend, exitTime);
}

bool AnimationGraph::AddAnyStateTransition(std::string_view to,
                                           const std::vector<AnimationCondition>& conditions, float blend,
                                           std::optional<float> exitTime) {
    return Add(AnimationTransition::kAnyState, to, conditions, blend, exitTime);
}

bool AnimationGraph::Add(int from, std::string_view to, const std::vector<AnimationCondition>& conditions,
                         float blend, std::optional<float> exitTime) {
    AnimationTransition t;
    t.from = from;
    t.to = FindState(to);
    if (t.to < 0) {
        LogLine("AnimationGraph: no state named " + std::string(to) + " to enter");
        return false;
    }
    for (const AnimationCondition& c : conditions) {
        const int parameter = FindParameter(c.parameter);
        // One unknown parameter drops the whole transition; leaving out just that condition would
        // let it start too easily.
        if (parameter < 0) {
            LogLine("AnimationGraph: no parameter named " + c.parameter + "; transition left out");
            return false;
        }
        t.conditions.push_back({parameter, c.value});
    }
    t.exitTime = exitTime;
    // A negative, NaN or infinite blend becomes 0 and so an immediate switch. An infinite one
    // would otherwise never complete and would hold back later transitions.
    t.blend = std::isfinite(blend) ? std::max(blend, 0.0f) : 0.0f;
    transitions_.push_back(std::move(t));
    return true;
}

int AnimationGraph::FindState(std::string_view name) const {
    auto it =
        std::find_if(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == name; });
    return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

int AnimationGraph::FindParameter(std::string_view name) const {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const AnimationParameter& p) { return p.name == name; });
    return it == parameters_.end() ? -1 : static_cast<int>(it - parameters_.begin());
}

}  // namespace df
