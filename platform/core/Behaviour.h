#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace df {

class World;

// A component with a lifecycle, driven by the world's frame loop:
//   Awake      once, the first time the node is active in a loaded scene
//   OnEnable   each time the node becomes active in the hierarchy
//   Start      once, before the first Update
//   Update, LateUpdate   every frame while active
//   OnDisable  each time the node stops being active; its timed calls and routines end
//   OnDestroy  when the node is destroyed or its scene unloads (only after Awake)
// OnMouseDown runs when a press of the primary pointer hits a collider of the node.
class Behaviour : public Component {
public:
    // The world finds the behaviours among a node's components, whatever their class.
    using ComponentBase = Behaviour;
    using ComponentBaseParent = Component;

    ~Behaviour() override;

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

private:
    friend class World;
    std::unordered_map<std::string, std::function<void()>> operations_;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_ = false;  // OnEnable ran and OnDisable has not since
    bool wantsAdvance_ = false;
    size_t activeIndex_ = SIZE_MAX;
    size_t advanceIndex_ = SIZE_MAX;
};

}  // namespace df
