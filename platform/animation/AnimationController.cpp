/*
 * Steps a character through a shared, read-only graph by index: current_ and next_ point into its
 * states, and values_ runs parallel to its parameters. The setters change only values_; Advance
 * moves the clocks and then lets TryTransitions read those values, so a change shows in the state
 * at the next advance at the earliest. A negative next_ means no blend, and elapsed_ and blend_
 * matter only while it is set. Since values_ is sized in Reset, the graph's parameters must be
 * complete before a controller is built on it.
 */
#include "platform/animation/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"

namespace df {

namespace {
// Frame times summed in float fall a hair short of a blend time that is a whole number of frames.
constexpr float kBlendEps = 1e-5f;

// The name getters return references, so their empty answer needs an object that outlives the
// call.
const std::string& NoName() {
    static const std::string none;
    return none;
}
}  // namespace

AnimationController::AnimationController(const AnimationGraph& graph) : graph_(&graph) {
    WantsAdvance();
    Reset();
}

void AnimationController::Reset() {
    values_.clear();
    for (const AnimationParameter& p : graph_->Parameters())
        values_.push_back(p.kind == AnimationParameterKind::Bool && p.initial ? 1 : 0);
    current_ = graph_->Entry();
    time_ = 0.0f;
    next_ = -1;
    nextTime_ = elapsed_ = blend_ = 0.0f;
}

void AnimationController::OnDisable() {
    if (!keepStateOnDisable) Reset();
}

void AnimationController::Report(std::string_view name, const std::string& message) const {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.emplace_back(name);
    LogLine("AnimationController on " + (NodePtr() ? Node().Name() : std::string("?")) + ": " + message);
}

int AnimationController::Find(std::string_view name, AnimationParameterKind kind) const {
    const int index = graph_->FindParameter(name);
    if (index < 0) {
        Report(name, "no parameter named " + std::string(name));
        return -1;
    }
    if (graph_->Parameters()[static_cast<size_t>(index)].kind != kind) {
        Report(name, std::string(name) +
                         (kind == AnimationParameterKind::Bool ? " is not a bool" : " is not a trigger"));
        return -1;
    }
    return index;
}

void AnimationController::SetBool(std::string_view name, bool value) {
    if (const int i = Find(name, AnimationParameterKind::Bool); i >= 0)
        values_[static_cast<size_t>(i)] = value;
}

bool AnimationController::GetBool(std::string_view name) const {
    const int i = Find(name, AnimationParameterKind::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void AnimationController::SetTrigger(std::string_view name) {
    if (const int i = Find(name, AnimationParameterKind::Trigger); i >= 0)
        values_[static_cast<size_t>(i)] = 1;
}

void AnimationController::ResetTrigger(std::string_view name) {
    if (const int i = Find(name, AnimationParameterKind::Trigger); i >= 0)
        values_[static_cast<size_t>(i)] = 0;
}

bool AnimationController::IsTriggerSet(std::string_view name) const {
    const int i = Find(name, AnimationParameterKind::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

const std::string& AnimationController::CurrentStateName() const {
    return current_ < 0 ? NoName() : graph_->States()[static_cast<size_t>(current_)].name;
}

const std::string& AnimationController::NextStateName() const {
    return next_ < 0 ? NoName() : graph_->States()[static_cast<size_t>(next_)].name;
}

std::vector<AnimationWeight> AnimationController::Weights() const {
    if (current_ < 0) return {};
    const auto& states = graph_->States();
    const std::string& from = states[static_cast<size_t>(current_)].name;
    if (next_ < 0) return {{from, current_, 1.0f, time_}};
    const float w = std::clamp(elapsed_ / blend_, 0.0f, 1.0f);
    return {{from, current_, 1.0f - w, time_},
            {states[static_cast<size_t>(next_)].name, next_, w, nextTime_}};
}

// A transition without conditions passes, since all_of is true for an empty list; its exit time,
// if it has one, is then the only gate.
bool AnimationController::ConditionsHold(const AnimationTransition& t) const {
    const auto& parameters = graph_->Parameters();
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimationTransition::Test& c) {
        const bool v = values_[static_cast<size_t>(c.parameter)] != 0;
        return parameters[static_cast<size_t>(c.parameter)].kind == AnimationParameterKind::Trigger
                   ? v
                   : v == c.value;
    });
}

bool AnimationController::ExitTimePassed(const AnimationTransition& t, float before) const {
    if (!t.exitTime) return true;
    const float exit = *t.exitTime;
    if (time_ < exit) return false;
    // A clip that does not loop stays past its exit point, so the transition may also start in a
    // later advance, when a condition turns true late.
    if (!graph_->States()[static_cast<size_t>(current_)].loop) return true;
    // The latest exit point reached, exit + k, must lie after the time at the previous advance.
    return exit + std::floor(time_ - exit) > before;
}

void AnimationController::TryTransitions(float before) {
    for (const AnimationTransition& t : graph_->Transitions()) {
        // Skipping a target that is already current keeps a bool that stays true from restarting
        // the state in each advance. A transition from a named state may still lead back to
        // itself.
        if (t.from == AnimationTransition::kAnyState ? t.to == current_ : t.from != current_) continue;
        if (!ConditionsHold(t) || !ExitTimePassed(t, before)) continue;
        // Triggers are cleared only after both checks have passed, so a failed attempt leaves them
        // set for a later transition or advance.
        for (const AnimationTransition::Test& c : t.conditions)
            if (graph_->Parameters()[static_cast<size_t>(c.parameter)].kind ==
                AnimationParameterKind::Trigger)
                values_[static_cast<size_t>(c.parameter)] = 0;
        if (t.blend <= 0.0f) {
            current_ = t.to;
            time_ = 0.0f;
        } else {
            next_ = t.to;
            nextTime_ = elapsed_ = 0.0f;
            blend_ = t.blend;
        }
        return;
    }
}

void AnimationController::Advance(float dt) {
    if (current_ < 0) return;
    // The negated test turns NaN into zero as well as negative steps. Transitions are still tried
    // on a zero step.
    if (!(dt > 0.0f)) dt = 0.0f;
    const auto& states = graph_->States();
    const float before = time_;
    time_ += dt / states[static_cast<size_t>(current_)].length;
    if (next_ < 0) {
        TryTransitions(before);
        return;
    }
    // Should the blend end in this step, exit times are judged on the destination's clock, which
    // needs its value from before the step.
    const float nextBefore = nextTime_;
    nextTime_ += dt / states[static_cast<size_t>(next_)].length;
    elapsed_ += dt;
    if (elapsed_ + kBlendEps < blend_) return;
    current_ = next_;
    // The destination has been playing since the blend began, so it carries on from its own time
    // instead of starting again.
    time_ = nextTime_;
    next_ = -1;
    TryTransitions(nextBefore);
}

}  // namespace df
