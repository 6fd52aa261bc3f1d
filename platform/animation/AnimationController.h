#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationGraph.h"
#include "platform/core/Behaviour.h"

namespace df {

// One state's share of the pose, for the renderer.
struct AnimationWeight {
    std::string_view state;  // names live in the graph
    int stateIndex = -1;     // in the graph's States()
    float weight = 0.0f;
    float normalizedTime = 0.0f;
};

// Plays an AnimationGraph on one character (a single layer, layer 0), advancing in the frame's
// animation step.
//
// Each advance first moves the clock: the current state's normalized time grows by dt / length
// (1 per play of the clip; it keeps counting past 1, also for clips that do not loop and so hold
// their last pose). Then, unless a blend is under way, the transitions are tried in the order they
// were added and the first whose conditions hold (and whose exit time has been passed) starts; at
// most one starts per advance. A transition consumes the triggers it tests when it starts; a
// trigger no transition uses stays set until one does, or until ResetTrigger.
//
// A blend moves the weight linearly from the source to the destination over the blend time. The
// source stays the current state until the blend completes: CurrentStateName() reports it while
// IsInTransition() is true and NextStateName() names the destination. In the advance in which the
// blend completes, the destination becomes current and its own transitions are tried at once.
// A blend is not interrupted. A transition with no blend time switches states in the advance that
// starts it.
//
// Unknown parameter names, or a bool used as a trigger or the other way round, are logged once per
// name and otherwise ignored (a getter then answers false). When the node stops being active the
// controller returns to the entry state with parameters at their initial values, as a freshly
// placed character would, unless keepStateOnDisable is set.
class AnimationController : public Behaviour {
public:
    // The graph is shared, not copied: it must outlive the controller.
    explicit AnimationController(const AnimationGraph& graph);
    explicit AnimationController(const AnimationGraph&& graph) = delete;

    bool keepStateOnDisable = false;

    const AnimationGraph& Graph() const { return *graph_; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Empty for a graph without states.
    const std::string& CurrentStateName() const;
    // Whether the current state is the one named, for asking every frame: the name finds its
    // state once.
    bool IsInState(const LookupName& state) const {
        return current_ >= 0 && current_ == graph_->ResolveState(state);
    }
    bool IsInTransition() const { return next_ >= 0; }
    // The destination of the blend under way; empty when there is none.
    const std::string& NextStateName() const;
    // Of the current state.
    float NormalizedTime() const { return time_; }
    // The current state alone with weight 1, or during a blend the source and then the destination;
    // the weights add up to 1.
    std::vector<AnimationWeight> Weights() const;

    // The entry state from its start, parameters at their initial values.
    void Reset();

    void OnDisable() override;

protected:
    void Advance(float dt) override;

private:
    int Find(std::string_view name, AnimationParameterKind kind) const;
    void Report(std::string_view name, const std::string& message) const;
    bool ConditionsHold(const AnimationTransition& t) const;
    bool ExitTimePassed(const AnimationTransition& t, float before) const;
    void TryTransitions(float before);

    const AnimationGraph* graph_;
    std::vector<uint8_t> values_;  // by parameter index: a bool's value, or whether a trigger is set
    int current_ = -1;
    float time_ = 0.0f;
    int next_ = -1;
    float nextTime_ = 0.0f;
    float elapsed_ = 0.0f;
    float blend_ = 0.0f;
    mutable std::vector<std::string> reported_;
};

}  // namespace df
