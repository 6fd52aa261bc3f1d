#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Process.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/core/WorldPart.h"

namespace df {

// The facilities' classes that the world hands out; the facilities define what hands them out
// (platform/ui/UiWorld.cpp, platform/physics/WorldColliders.cpp), with the parts that keep them.
class Button;
class Camera;
class ColliderRegistry;
class EventSystem;
class Input;
class InputSource;
class ScriptedInput;
struct Ray;
struct RaycastHit;

struct Scene {
    std::string name;
    std::unique_ptr<SceneNode> root;
};

// Builds a scene's nodes under scene.root; the world makes them live when the builder returns.
using SceneBuilder = std::function<void(Scene&)>;

// The engine: loaded scene, persistent nodes, and the frame loop that drives every behaviour.
// A frame runs, in order:
//   1. Start of behaviours enabled since the last frame; then input: the events posted from
//      outside the frame run in the order they came, the frame's input is read, queued UI presses
//      run; a pointer press presses the control under it, then runs OnMouseDown of the node whose
//      collider it hits through the main camera
//   2. Start of behaviours the input enabled, then Update of every active behaviour that has one
//   3. timed calls that are due, in due order
//   4. routines whose wait has ended (seconds, next frame), in start order
//   5. tweens, then the platform parts that advance (navigation agents, animation controllers)
//   6. LateUpdate of every active behaviour that has one
//   7. render hook, end-of-frame routines, destruction of destroyed nodes, then a pending scene load
//      (whose behaviours start right away), then the store commits the frame's writes
class World {
public:
    explicit World(Process& process);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool Exists();
    // Makes this world, and its process, the running one: each frame does, so that a test may step
    // two worlds in turn.
    void MakeCurrent();

    Process& GetProcess() const { return process_; }
    Context& GetContext() { return context_; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Takes effect at the end of the current frame; false when no scene has the name.
    bool LoadScene(const std::string& name);
    // Replaces the open scene at once (program start and tests). Either way the new scene's
    // behaviours wake, enable and start before the load returns.
    bool LoadSceneNow(const std::string& name);
    Scene* ActiveScene() const { return scene_.get(); }
    const std::string& ActiveSceneName() const;
    SceneNode& PersistentRoot() const { return *persistent_; }
    // Moves a top-level node of the open scene (or any node, with its subtree) to the persistent
    // root: it survives every later scene load.
    void DontDestroyOnLoad(SceneNode& node);

    // Templates.
    SceneNode& Instantiate(const Template& make, const glm::vec3& position, const glm::quat& rotation,
                           SceneNode* parent = nullptr);
    // Destroys the node and its subtree at the end of the frame; it is inactive from now on.
    void Destroy(SceneNode& node);

    // Lookup in the open scene, then among persistent nodes.
    template <class T>
    T* FindObjectOfType() const {
        for (SceneNode* root : Roots())
            if (T* t = FindActive<T>(*root)) return t;
        return nullptr;
    }
    // First node with the name, breadth-first, active or not.
    SceneNode* FindNode(std::string_view name) const;
    std::vector<SceneNode*> Roots() const;
    // The active canvases among the roots in draw order (CanvasesInOrder), found again only after
    // the tree or its activity changed.
    const std::vector<SceneNode*>& Canvases();
    // Changes whenever what the UI's layout and its hit test read may have changed: the tree's
    // shape or activity, a move of a node with a rect or a canvas, or a change told by UiChanged.
    // Whatever writes a rect's or a shaped layout's fields once the scene is live tells it (a
    // canvas's scale the world compares itself); a frame whose UI did not change is then neither
    // laid out nor hit tested again.
    uint64_t UiVersion() const { return uiVersion_; }
    void UiChanged() { ++uiVersion_; }

    // Frames.
    void SetFixedStep(double framesPerSecond) { fixedFps_ = framesPerSecond; }
    void Step();                 // one frame of the fixed step
    void Step(float deltaTime);  // one frame of the given length
    // Frames until the game time has moved on by seconds; none while paused.
    void StepSeconds(double seconds);
    const FrameTime& Time() const { return time_; }
    std::function<void()> renderHook;

    // Game time runs at a whole multiple of the frames' time, or stands still. The scale applies
    // where frame time enters game time, so timed calls, routines, tweens, agents and animation
    // all keep their timings in game seconds; only the wall clock sees them run faster. While
    // paused, frames still read input and run Update and LateUpdate (the player can still press
    // things), but no timed call, routine, tween, agent or animation moves.
    void SetTimeScale(int scale) { timeScale_ = scale < 1 ? 1 : scale; }
    int TimeScale() const { return timeScale_; }
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    // Whether every frame is looked at: a window or a page draws each one. Without an onlooker
    // (the headless game) work that only shows waits for Present, which brings it up to the last
    // frame before anything reads it: the bodies' poses, and the UI's places at the frame's end.
    void SetEveryFrameSeen(bool seen) { everyFrameSeen_ = seen; }
    bool EveryFrameSeen() const { return everyFrameSeen_; }
    void Present();

    // What the game asks of the window; the window backend reads it each frame. A backend may ask
    // first, for the whole run (the command line's --fullscreen; a page, which only a tap lets
    // change), and the stored setting then leaves that be until the player toggles.
    void RequestFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    bool FullscreenRequested() const { return fullscreen_.value_or(false); }
    bool FullscreenAsked() const { return fullscreen_.has_value(); }
    // Whether the screen really shows the game on the whole display, as its backend last said; the
    // player may leave fullscreen by the browser's own means. Without a screen, what was asked.
    void ReportFullscreen(bool shown) { fullscreenShown_ = shown; }
    bool FullscreenShown() const { return fullscreenShown_.value_or(FullscreenRequested()); }
    // The picture's quality the game asks for (0 adapt, 1 high, 2 fast; the renderer's backend
    // reads it each frame), and what the renderer chose, in words (empty with no renderer).
    void RequestQuality(int mode) { quality_ = mode; }
    int QualityRequested() const { return quality_; }
    void ReportQuality(std::string shown) { qualityShown_ = std::move(shown); }
    const std::string& QualityShown() const { return qualityShown_; }

    // The desktop's or the browser's wish for less motion on screen: what a player who never
    // chose in the Settings gets.
    void SetSystemReducedMotion(bool reduced) { systemReducedMotion_ = reduced; }
    bool SystemReducedMotion() const { return systemReducedMotion_; }

    // Facilities.
    Input& GetInput();
    void SetInputSource(InputSource* source);
    ScriptedInput& Script();
    EventSystem& Ui();
    // Where what arrives from another thread or between frames waits for the next input step;
    // handlers keep it, and it refuses them once the world is gone.
    const std::shared_ptr<EventQueue>& Events() const { return events_; }
    // A UI press that runs in the input step of the next frame.
    void QueuePress(Button& button);
    Tweens& GetTweens() { return tweens_; }
    Camera* MainCamera() const;
    glm::vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(glm::vec2 size) { screen_ = size; }
    // Against the colliders of every active node, the open scene's and the persistent ones.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask);
    const ColliderRegistry& Colliders() const;
    // A press on a node's click area, as the pointer's ray or the keyboard gives it.
    void ClickNode(SceneNode& node);

    // A facility's part of this world, by the number its registration gave.
    WorldPart& Part(size_t slot) const { return *parts_[slot]; }
    // Counts changes of the tree's shape and activity, for what is kept until they change.
    uint64_t TreeVersion() const { return treeVersion_; }

private:
    friend class Behaviour;
    friend class SceneNode;

    template <class T>
    static T* FindActive(SceneNode& node) {
        if (!node.ActiveInHierarchy()) return nullptr;
        if (T* t = node.GetComponent<T>()) return t;
        for (size_t i = 0; i < node.ChildCount(); ++i)
            if (T* t = FindActive<T>(*node.Child(i))) return t;
        return nullptr;
    }

    // Lifecycle, called by nodes.
    void NodeBecameActive(SceneNode& node);
    void NodeBecameInactive(SceneNode& node);
    void NodeDestroyed(SceneNode& node);
    void TreeChanged() {
        ++treeVersion_;
        ++uiVersion_;
    }
    void ComponentAttached(Component& component);
    void MakeLive(SceneNode& root);
    void EnableBehaviourOnNode(Behaviour& b);
    void ForgetBehaviour(Behaviour& b);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void LeaveFrameSteps(Behaviour& b);
    template <class Call>
    void RunStep(Behaviour::FrameStep step, Call call);
    void DestroyTree(std::unique_ptr<SceneNode> root);
    void Unload(std::unique_ptr<Scene> scene);

    // Timers of behaviours, on the world's clock.
    void AddTimedCall(Behaviour& owner, const std::string& name, double delay, double period) {
        scheduler_.AddTimedCall(owner, name, time_.time, delay, period);
    }
    void CancelTimedCalls(const Behaviour& owner, const std::string* name) {
        scheduler_.CancelTimedCalls(owner, name);
    }
    bool HasTimedCall(const Behaviour& owner, const std::string& name) const {
        return scheduler_.HasTimedCall(owner, name);
    }
    void AddRoutine(Behaviour& owner, Routine routine) {
        scheduler_.AddRoutine(owner, std::move(routine), time_);
    }
    void StopRoutines(const Behaviour& owner) { scheduler_.StopRoutines(owner); }

    void LaidOutNodeMoved(const SceneNode& node) {
        for (auto& part : parts_) part->LaidOutNodeMoved(node);
    }
    void RunFrame();
    void RunStarts();
    void RunEndOfFrame();

    Process& process_;
    // What the game keeps per world; it outlives everything the world holds.
    Context context_;
    // Made first and gone last: the tree's nodes tell them of their end.
    std::vector<std::unique_ptr<WorldPart>> parts_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneNode> persistent_;
    std::string pendingScene_;
    bool loadPending_ = false;

    FrameTime time_;
    double fixedFps_ = 60.0;
    // Game time of the fixed step, in whole frames of 1 / fixedFps_, so that every speed lands
    // on exactly the times a 1x run passes through.
    uint64_t fixedSteps_ = 0;
    int timeScale_ = 1;
    bool paused_ = false;
    bool everyFrameSeen_ = true;
    std::optional<bool> fullscreen_;
    std::optional<bool> fullscreenShown_;
    int quality_ = 0;
    std::string qualityShown_;
    bool systemReducedMotion_ = false;

    // Per frame step, the enabled behaviours that take part in it, in the order they were enabled.
    std::vector<Behaviour*> stepping_[Behaviour::kFrameStepCount];
    std::vector<Behaviour*> pendingStart_;
    bool activeDirty_ = false;

    Scheduler scheduler_;

    std::vector<SceneNode*> destroyQueue_;
    std::shared_ptr<EventQueue> events_ = std::make_shared<EventQueue>();

    Tweens tweens_;
    uint64_t treeVersion_ = 0;
    uint64_t uiVersion_ = 0;
    glm::vec2 screen_{1280.0f, 720.0f};
};

}  // namespace df
