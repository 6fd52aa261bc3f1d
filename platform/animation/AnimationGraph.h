#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LookupName.h"

namespace df {

struct AnimationState {
    std::string name;
    float length = 1.0f;  // seconds of the clip
    bool loop = true;
};

enum class AnimationParameterKind { Bool, Trigger };

struct AnimationParameter {
    std::string name;
    AnimationParameterKind kind = AnimationParameterKind::Bool;
    bool initial = false;  // bools only; triggers start cleared
};

// A bool parameter must equal `value`; a trigger must be set (`value` is not looked at).
struct AnimationCondition {
    std::string parameter;
    bool value = true;
};

struct AnimationTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // a state index, or any state
    int to = 0;
    struct Test {
        int parameter;
        bool value;
    };
    std::vector<Test> conditions;  // all must hold
    // The fraction of the source clip that must have played; with a loop, the transition can start
    // only in the advance that passes exitTime, exitTime + 1, exitTime + 2, ...
    std::optional<float> exitTime;
    float blend = 0.2f;  // seconds
};

// The states, parameters and transitions of one character rig: a value that a scene builds once
// and shares among all controllers of that rig. Build it in order: states and parameters, then the
// transitions that name them. Mistakes in names are logged and the faulty entry left out.
class AnimationGraph {
public:
    // The first state added is the entry state until SetEntry names another. Lengths below a
    // millisecond count as one.
    int AddState(std::string name, float length, bool loop = true);
    bool SetEntry(std::string_view state);
    void AddBool(std::string name, bool initial = false);
    void AddTrigger(std::string name);
    // Transitions are tried in the order they were added, from-any-state ones among them.
    bool AddTransition(std::string_view from, std::string_view to,
                       const std::vector<AnimationCondition>& conditions, float blend,
                       std::optional<float> exitTime = std::nullopt);
    // From whatever state is current, except the target itself.
    bool AddAnyStateTransition(std::string_view to, const std::vector<AnimationCondition>& conditions,
                               float blend, std::optional<float> exitTime = std::nullopt);

    int FindState(std::string_view name) const;  // -1 when unknown
    // FindState, asked of the graph only the first time the name is looked up in it as it stands.
    int ResolveState(const LookupName& name) const {
        return name.Resolve(stamp_, [this](const std::string& text) { return FindState(text); });
    }
    int FindParameter(std::string_view name) const;  // -1 when unknown
    int Entry() const { return entry_; }
    const std::vector<AnimationState>& States() const { return states_; }
    const std::vector<AnimationParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimationTransition>& Transitions() const { return transitions_; }

private:
    void AddParameter(std::string name, AnimationParameterKind kind, bool initial);
    bool Add(int from, std::string_view to, const std::vector<AnimationCondition>& conditions, float blend,
             std::optional<float> exitTime);

    std::vector<AnimationState> states_;
    std::vector<AnimationParameter> parameters_;
    std::vector<AnimationTransition> transitions_;
    int entry_ = -1;
    // Renewed with each state added, which a name looked up before may now find.
    uint64_t stamp_ = LookupName::NewStamp();
};

}  // namespace df
