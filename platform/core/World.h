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
#include "platform/core/Process.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"
#include "platform/core/Tween.h"
#include "platform/physics/Camera.h"
#include "platform/physics/ColliderRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace df {

struct Scene {
    std::string name;
    std::unique_ptr<SceneNode> root;
};

// Builds a scene's nodes under scene.root; the world makes them live when the builder returns.
using SceneBuilder = std::function<void(Scene&)>;

// The engine: loaded scene, persistent nodes, and the frame loop that drives every behaviour.
// A frame runs, in order:
//   1. Start of behaviours enabled since the last frame; then input: the frame's input is read,
//      queued UI presses run; a pointer press presses the control under it, then runs OnMouseDown
//      of the node whose collider it hits through the main camera
//   2. Start of behaviours the input enabled, then Update of every active behaviour
//   3. timed calls that are due, in due order
//   4. routines whose wait has ended (seconds, next frame), in start order
//   5. tweens, then the platform parts that advance (navigation agents, animation controllers)
//   6. LateUpdate of every active behaviour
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
    Input& GetInput() { return input_; }
    void SetInputSource(InputSource* source) { inputSource_ = source; }
    ScriptedInput& Script() { return scripted_; }
    EventSystem& Ui() { return ui_; }
    // A UI press that runs in the input step of the next frame.
    void QueuePress(Button& button) { pendingPresses_.push_back(button.NodePtr()); }
    Tweens& GetTweens() { return tweens_; }
    Camera* MainCamera() const { return FindObjectOfType<Camera>(); }
    glm::vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(glm::vec2 size) { screen_ = size; }
    // Against the colliders of every active node, the open scene's and the persistent ones.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask) {
        return colliders_.Raycast(ray, maxDistance, layerMask);
    }
    const ColliderRegistry& Colliders() const { return colliders_; }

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

    // The UI placed where the screen's shape puts it (ApplyAnchors).
    void PlaceUi();
    void RunInput();
    // The keyboard's and the gamepad's part of the input: going back, the focus and its presses.
    void RunKeys();
    // The focus follows the stack (into a panel that opened, back to where it was when one
    // closes) and the ring follows what has it.
    void KeepFocus();
    // A press on a node's click area, as the pointer's ray or the keyboard gives it.
    void ClickNode(SceneNode& node);
    void RunFrame();
    void RunStarts();
    void RunEndOfFrame();

    Process& process_;
    Context context_;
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
    // The end of the last frame did not place the UI, because nobody looked.
    bool anchorsOwed_ = false;
    std::optional<bool> fullscreen_;
    std::optional<bool> fullscreenShown_;
    int quality_ = 0;
    std::string qualityShown_;
    bool systemReducedMotion_ = false;

    std::vector<Behaviour*> active_;
    std::vector<Behaviour*> advancing_;
    std::vector<Behaviour*> pendingStart_;
    bool activeDirty_ = false;

    Scheduler scheduler_;

    std::vector<SceneNode*> destroyQueue_;
    std::vector<SceneNode*> pendingPresses_;

    Input input_;
    ScriptedInput scripted_;
    InputSource* inputSource_ = &scripted_;
    EventSystem ui_;
    // Where the pointer last hovered, on what screen, over which stack, and the UI's version then:
    // a control that opened, closed or moved under a resting pointer is hit tested again.
    struct HoverKey {
        glm::vec2 at;
        glm::vec2 screen;
        size_t panels;
        const Panel* top;
        uint64_t ui;
        bool operator==(const HoverKey& o) const {
            return at == o.at && screen == o.screen && panels == o.panels && top == o.top && ui == o.ui;
        }
    };
    std::optional<HoverKey> lastHover_;
    Tweens tweens_;
    ColliderRegistry colliders_;
    // Counts changes of the tree's shape and activity, for what is kept until they change.
    uint64_t treeVersion_ = 0;
    uint64_t uiVersion_ = 0;
    // The UI's version, the screen and the canvases' scales when the UI was last placed: while
    // they stand, placing it again changes nothing.
    struct Placed {
        uint64_t ui = 0;
        glm::vec2 screen{0.0f};
        std::vector<float> scales;
    };
    std::optional<Placed> placed_;
    // Whether the UI stands as the last placement left it.
    bool UiPlaced();
    uint64_t canvasesVersion_ = UINT64_MAX;
    std::vector<SceneNode*> canvasesFound_;  // in tree order
    std::vector<SceneNode*> canvases_;       // in draw order
    glm::vec2 screen_{1280.0f, 720.0f};
};

}  // namespace df
