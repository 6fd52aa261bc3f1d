#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace df {

class World;

// A component with a lifecycle, driven by the world's frame loop:
//   Awake      once, the first time the node is active in a loaded scene
//   OnEnable   each time the node becomes active in the hierarchy
//   Start      once, before the first Update
//   Update, LateUpdate   every frame while active, for a class that overrides them
//   OnDisable  each time the node stops being active; its timed calls and routines end
//   OnDestroy  when the node is destroyed or its scene unloads (only after Awake)
// OnMouseDown runs when a press of the primary pointer hits a collider of the node.
class Behaviour : public Component {
public:
    // The world finds the behaviours among a node's components, whatever their class.
    using ComponentBase = Behaviour;
    using ComponentBaseParent = Component;

    ~Behaviour() override;

    // The steps of a frame that call into a behaviour. Only the behaviours that take part in a
    // step are visited by it: most have nothing to do in most of them.
    enum FrameStep : unsigned { kUpdateStep, kLateUpdateStep, kPresentStep, kAdvanceStep, kFrameStepCount };
    // Sets of steps are masks of these bits.
    static constexpr unsigned StepBit(FrameStep step) { return 1u << step; }

    // The steps a class takes part in: those whose call it overrides, wherever below Behaviour.
    // An override it hides from view (private or protected) counts too. Advance is asked for with
    // WantsAdvance instead.
    template <class T>
    static constexpr unsigned FrameStepsOf() {
        unsigned steps = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
            steps |= StepBit(kUpdateStep);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
            steps |= StepBit(kLateUpdateStep);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnPresent), void (Behaviour::*)()>; })
            steps |= StepBit(kPresentStep);
        return steps;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnMouseDown() {}
    // Brings what only an onlooker needs (a body's pose) up to the last frame, for a world whose
    // frames are not all drawn (World::SetEveryFrameSeen).
    virtual void OnPresent() {}

    // Active in a loaded scene: the node and all its parents are active.
    bool IsActive() const;
    World& GetWorld() const;

    // Timed calls of a named operation of this behaviour. Names are bound with DefineOperation.
    void DefineOperation(const std::string& name, std::function<void()> operation);
    void Invoke(const std::string& name, double delay);
    void InvokeRepeating(const std::string& name, double delay, double period);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    // Runs the named operation now; false when no operation has that name.
    bool CallOperation(const std::string& name);

    // Starts a routine: it has already run up to its first wait; the world resumes it from here.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    // Platform parts that advance in the frame's animation step (agents, animators) override this
    // and call WantsAdvance() from their constructor.
    virtual void Advance(float /*dt*/) {}
    void WantsAdvance() { wantsAdvance_ = true; }
    // In place of what the class overrides: for a class that overrides a step's call but whose
    // instances do not all need it. Read when the behaviour is enabled.
    void SetFrameSteps(unsigned steps) {
        ownSteps_ = steps;
        ownStepsSet_ = true;
    }

private:
    friend class World;
    unsigned FrameSteps() const {
        // A component attached without its class known (none is today) takes part in every step.
        const unsigned byClass =
            Kind() ? Kind()->frameSteps
                   : StepBit(kUpdateStep) | StepBit(kLateUpdateStep) | StepBit(kPresentStep);
        return (ownStepsSet_ ? ownSteps_ : byClass) | (wantsAdvance_ ? StepBit(kAdvanceStep) : 0u);
    }
    std::unordered_map<std::string, std::function<void()>> operations_;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_ = false;  // OnEnable ran and OnDisable has not since
    bool wantsAdvance_ = false;
    bool ownStepsSet_ = false;
    unsigned ownSteps_ = 0;
    // Where the behaviour stands in each step's list of the world, SIZE_MAX where it is in none.
    size_t stepIndex_[kFrameStepCount] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
};

}  // namespace df
