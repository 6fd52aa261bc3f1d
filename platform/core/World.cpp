#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <deque>

#include "platform/ui/Panel.h"

namespace df {

namespace {
World* g_world = nullptr;
// A run of seconds ends at the frame that reaches it, give or take the rounding of frame times.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

World::World(Process& process)
    : process_(process), persistent_(std::make_unique<SceneNode>("DontDestroyOnLoad")) {
    persistent_->world_ = this;
    g_world = this;
}

World::~World() {
    if (scene_) Unload(std::move(scene_));
    DestroyTree(std::move(persistent_));
    if (g_world == this) g_world = nullptr;
}

World& World::Current() {
    assert(g_world && "no world is running");
    return *g_world;
}

bool World::Exists() {
    return g_world != nullptr;
}

// ---- scenes -------------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        LogLine("No scene named " + name);
        return false;
    }
    pendingScene_ = name;
    loadPending_ = true;
    return true;
}

bool World::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        LogLine("No scene named " + name);
        return false;
    }
    if (scene_) Unload(std::move(scene_));
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->root = std::make_unique<SceneNode>(name);
    it->second(*scene);
    scene_ = std::move(scene);
    MakeLive(*scene_->root);
    // Its UI stands where this screen puts it before anyone asks where a control is.
    ApplyAnchorsToCanvases(Canvases(), screen_);
    // The new scene starts at once, so whoever loaded it finds it set up when the load returns
    // (at program start, or at the end of the frame that asked for it).
    RunStarts();
    // A scene change is where a player expects progress to be kept, and a pause anyway.
    process_.Store().Save();
    return true;
}

const std::string& World::ActiveSceneName() const {
    static const std::string none;
    return scene_ ? scene_->name : none;
}

void World::DontDestroyOnLoad(SceneNode& node) {
    if (node.Parent() == persistent_.get()) return;
    node.SetParent(persistent_.get());
}

void World::MakeLive(SceneNode& root) {
    root.SetWorldRecursive(this);
    // Preorder, so parents wake before their children. Callbacks may change activity on the way;
    // enabling is idempotent, so a node reached twice fires once.
    std::vector<SceneNode*> order;
    std::deque<SceneNode*> stack{&root};
    while (!stack.empty()) {
        SceneNode* n = stack.front();
        stack.pop_front();
        order.push_back(n);
        for (size_t i = n->ChildCount(); i-- > 0;) stack.push_front(n->Child(i));
    }
    for (SceneNode* n : order)
        if (n->ActiveInHierarchy()) NodeBecameActive(*n);
}

SceneNode& World::Instantiate(const Template& make, const glm::vec3& position, const glm::quat& rotation,
                              SceneNode* parent) {
    std::unique_ptr<SceneNode> node = make();
    if (!parent) parent = scene_ ? scene_->root.get() : persistent_.get();
    // Place it before it goes live, so Awake already sees where it stands.
    node->SetLocalPosition(position);
    node->SetLocalRotation(rotation);
    SceneNode& ref = parent->AddChild(std::move(node));
    ref.SetPosition(position);
    ref.SetRotation(rotation);
    return ref;
}

void World::Destroy(SceneNode& node) {
    if (node.destroyPending_) return;
    node.destroyPending_ = true;
    node.RefreshEffective(node.Parent() ? node.Parent()->ActiveInHierarchy() : true);
    destroyQueue_.push_back(&node);
}

SceneNode* World::FindNode(std::string_view name) const {
    std::deque<SceneNode*> open;
    for (SceneNode* root : Roots())
        for (size_t i = 0; i < root->ChildCount(); ++i) open.push_back(root->Child(i));
    while (!open.empty()) {
        SceneNode* n = open.front();
        open.pop_front();
        if (n->Name() == name) return n;
        for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
    }
    return nullptr;
}

std::vector<SceneNode*> World::Roots() const {
    std::vector<SceneNode*> roots;
    if (scene_) roots.push_back(scene_->root.get());
    if (persistent_) roots.push_back(persistent_.get());
    return roots;
}

const std::vector<SceneNode*>& World::Canvases() {
    if (canvasesVersion_ != treeVersion_) {
        canvasesFound_ = CanvasesInTreeOrder(Roots());
        canvasesVersion_ = treeVersion_;
    }
    // Sorted from the tree's order each time, as a fresh find would be: a sort order may change.
    canvases_.assign(canvasesFound_.begin(), canvasesFound_.end());
    SortCanvases(canvases_);
    return canvases_;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void World::NodeBecameActive(SceneNode& node) {
    TreeChanged();
    // Colliders first: a behaviour's OnEnable may already cast rays.
    for (auto& c : node.components_)
        if (auto* box = ComponentAs<BoxCollider>(c.get())) colliders_.Add(*box);
    for (size_t i = 0; i < node.components_.size(); ++i) {
        if (!node.ActiveInHierarchy()) return;
        if (auto* b = ComponentAs<Behaviour>(node.components_[i].get())) EnableBehaviourOnNode(*b);
    }
}

void World::EnableBehaviourOnNode(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        if (!b.Node().ActiveInHierarchy()) return;
    }
    EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour& b) {
    if (b.enabled_) return;
    b.enabled_ = true;
    b.activeIndex_ = active_.size();
    active_.push_back(&b);
    if (b.wantsAdvance_) {
        b.advanceIndex_ = advancing_.size();
        advancing_.push_back(&b);
    }
    if (!b.started_) pendingStart_.push_back(&b);
    b.OnEnable();
}

void World::NodeBecameInactive(SceneNode& node) {
    TreeChanged();
    for (auto& c : node.components_)
        if (auto* box = ComponentAs<BoxCollider>(c.get())) colliders_.Remove(*box);
    for (size_t i = 0; i < node.components_.size(); ++i)
        if (auto* b = ComponentAs<Behaviour>(node.components_[i].get())) DisableBehaviour(*b);
}

void World::ComponentAttached(Component& component) {
    TreeChanged();
    if (auto* box = ComponentAs<BoxCollider>(&component)) colliders_.Add(*box);
    if (auto* b = ComponentAs<Behaviour>(&component)) EnableBehaviourOnNode(*b);
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.enabled_) return;
    b.enabled_ = false;
    if (b.activeIndex_ < active_.size()) active_[b.activeIndex_] = nullptr;
    if (b.advanceIndex_ < advancing_.size()) advancing_[b.advanceIndex_] = nullptr;
    b.activeIndex_ = b.advanceIndex_ = SIZE_MAX;
    activeDirty_ = true;
    b.OnDisable();
    scheduler_.CancelTimedCalls(b, nullptr);
    scheduler_.StopRoutines(b);
}

void World::ForgetBehaviour(Behaviour& b) {
    if (b.activeIndex_ < active_.size()) active_[b.activeIndex_] = nullptr;
    if (b.advanceIndex_ < advancing_.size()) advancing_[b.advanceIndex_] = nullptr;
    b.activeIndex_ = b.advanceIndex_ = SIZE_MAX;
    activeDirty_ = true;
    std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
    scheduler_.CancelTimedCalls(b, nullptr);
    scheduler_.StopRoutines(b);
}

void World::NodeDestroyed(SceneNode& node) {
    tweens_.Forget(&node);
    ui_.Forget(&node);
    std::replace(pendingPresses_.begin(), pendingPresses_.end(), &node, static_cast<SceneNode*>(nullptr));
    std::replace(destroyQueue_.begin(), destroyQueue_.end(), &node, static_cast<SceneNode*>(nullptr));
}

void World::DestroyTree(std::unique_ptr<SceneNode> root) {
    if (!root) return;
    std::vector<SceneNode*> order;
    std::deque<SceneNode*> open{root.get()};
    while (!open.empty()) {
        SceneNode* n = open.front();
        open.pop_front();
        order.push_back(n);
        for (size_t i = 0; i < n->ChildCount(); ++i) open.push_back(n->Child(i));
    }
    for (SceneNode* n : order) {
        n->destroyPending_ = true;
        if (n->effective_) {
            n->effective_ = false;
            NodeBecameInactive(*n);
        }
    }
    for (SceneNode* n : order)
        for (auto& c : n->components_)
            if (auto* b = ComponentAs<Behaviour>(c.get()); b && b->awoken_) b->OnDestroy();
    root.reset();
}

void World::Unload(std::unique_ptr<Scene> scene) {
    DestroyTree(std::move(scene->root));
}

// ---- frames -------------------------------------------------------------------------------------

void World::Step() {
    ++time_.frameCount;
    const int steps = paused_ ? 0 : timeScale_;
    fixedSteps_ += static_cast<uint64_t>(steps);
    time_.deltaTime = static_cast<float>(steps / fixedFps_);
    time_.time = static_cast<double>(fixedSteps_) / fixedFps_;
    RunFrame();
}

void World::Step(float deltaTime) {
    ++time_.frameCount;
    time_.deltaTime = paused_ ? 0.0f : deltaTime * static_cast<float>(timeScale_);
    time_.time += time_.deltaTime;
    RunFrame();
}

void World::StepSeconds(double seconds) {
    if (paused_) return;
    const double end = time_.time + seconds - kTimeEpsilon;
    while (time_.time < end && !paused_) Step();
}

void World::RunInput() {
    input_.Set(inputSource_->Poll());
    std::vector<SceneNode*> presses;
    presses.swap(pendingPresses_);
    for (SceneNode* n : presses) {
        if (!n || !n->ActiveInHierarchy()) continue;
        if (Button* b = n->GetComponent<Button>()) ui_.Press(*b);
    }
    // Going back closes what is on top before anything else hears of the key.
    if (input_.GetKeyDown(Key::Escape)) {
        if (const Panel* top = ui_.Top()) {
            input_.ConsumeKey(Key::Escape);
            Button* close = top->closeControl;
            if (close && close->NodePtr() && close->Node().ActiveInHierarchy()) ui_.Press(*close);
        }
    }

    const glm::vec2 at(input_.MousePosition());
    // A second finger makes the gesture a pinch: what the first one pressed is not pressed.
    const bool cancelled = input_.PointerCancelled() || input_.Pinching();
    const bool held = input_.GetMouseButton() && !cancelled;
    // A slider grabbed by an earlier press follows the pointer until it lets go.
    ui_.Drag(held, at.x);
    // A pointer at rest over an unchanged screen and stack hovers what it hovered: the hit test
    // walks the whole UI, and most frames nobody touches anything.
    const HoverKey key{at, screen_, ui_.Stack().size(), ui_.Top(), treeVersion_};
    if (!input_.GetMouseButtonDown() && !held && !ui_.Held() && lastHover_ && *lastHover_ == key) {
        ui_.EndPress();
        return;
    }
    lastHover_ = key;
    const UiHit onUi = UiHitAmongCanvases(Canvases(), at, screen_, &ui_);
    SceneNode* under = onUi.control ? onUi.control->NodePtr() : nullptr;
    // A finger that has lifted is nowhere: it hovers nothing.
    ui_.SetHovered(input_.Touch() && !held ? nullptr : under);

    if (!input_.GetMouseButtonDown()) {
        // A control that closed or stopped taking presses while held lets go at once.
        SceneNode* control = ui_.Held();
        const Button* button = control ? control->GetComponent<Button>() : nullptr;
        if (control && (!control->ActiveInHierarchy() || !button || !button->interactable)) ui_.DropHeld();
        if (held) return;
        // The release: it presses the control the press began on, if it is still under the pointer.
        control = ui_.Held();
        ui_.EndPress();
        if (control && !cancelled && control == under) ui_.Press(*onUi.control);
        return;
    }

    // A control waits for the release; a slider follows the pointer from the press on.
    ui_.BeginPress(under, onUi.onUi);
    if (!onUi.control && onUi.slider)
        ui_.Grab(*onUi.slider, at.x, ScreenRect(onUi.slider->Node(), screen_));
    else if (!onUi.control)
        ui_.SetSelected(nullptr);
    // A press on the UI stays there: the office under a panel, a button or a dimmed dialog never
    // hears of it.
    if (onUi.onUi) return;
    Camera* cam = MainCamera();
    if (!cam) return;
    cam->pixelSize = screen_;
    auto hit = Raycast(cam->ScreenPointToRay(glm::vec2(input_.MousePosition())), cam->farClip, kAllLayers);
    if (!hit) return;
    SceneNode& node = *hit->node;
    for (size_t i = 0; i < node.components_.size(); ++i) {
        auto* b = ComponentAs<Behaviour>(node.components_[i].get());
        if (b && b->enabled_) b->OnMouseDown();
    }
}

void World::PlaceUi() {
    anchorsOwed_ = false;
    ApplyAnchorsToCanvases(Canvases(), screen_);
}

void World::Present() {
    if (anchorsOwed_) PlaceUi();
    for (size_t i = 0; i < active_.size(); ++i)
        if (Behaviour* b = active_[i]; b && b->started_) b->OnPresent();
}

void World::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> starting;
        starting.swap(pendingStart_);
        for (Behaviour* b : starting) {
            if (!b || !b->enabled_ || b->started_) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void World::RunFrame() {
    // A scene that has just loaded starts before it sees any input: its first frame is the first
    // a player could have tapped on. What starts finds the UI placed as the last frame ended.
    if (anchorsOwed_ && !pendingStart_.empty()) PlaceUi();
    RunStarts();
    // The UI is where the screen's shape puts it before the pointer is tested against it.
    PlaceUi();
    RunInput();
    RunStarts();
    for (size_t i = 0; i < active_.size(); ++i) {
        Behaviour* b = active_[i];
        if (b && b->started_) b->Update();
    }

    if (!paused_) {
        scheduler_.RunTimedCalls(time_.time);
        scheduler_.ResumeRoutines(time_, false);

        const float dt = time_.deltaTime;
        tweens_.Advance(dt);
        for (size_t i = 0; i < advancing_.size(); ++i)
            if (Behaviour* b = advancing_[i]) b->Advance(dt);
    }

    for (size_t i = 0; i < active_.size(); ++i) {
        Behaviour* b = active_[i];
        if (b && b->started_) b->LateUpdate();
    }

    RunEndOfFrame();
}

void World::RunEndOfFrame() {
    if (renderHook) {
        // What the frame opened or moved is drawn in place. A frame nobody draws places it only
        // for whoever looks before the next frame places it anyway: a routine at the frame's end,
        // a behaviour's Start, Present.
        if (everyFrameSeen_ || (!paused_ && scheduler_.EndOfFrameWaiting()))
            PlaceUi();
        else
            anchorsOwed_ = true;
        renderHook();
    }
    if (!paused_) scheduler_.ResumeRoutines(time_, true);

    while (!destroyQueue_.empty()) {
        std::vector<SceneNode*> queue;
        queue.swap(destroyQueue_);
        for (SceneNode* n : queue) {
            if (!n || !n->Parent()) continue;
            DestroyTree(n->Parent()->DetachChild(n));
        }
    }

    if (loadPending_) {
        loadPending_ = false;
        LoadSceneNow(pendingScene_);
    }

    scheduler_.CollectRoutines();
    if (activeDirty_) {
        activeDirty_ = false;
        auto compact = [](std::vector<Behaviour*>& list, size_t Behaviour::*index) {
            size_t out = 0;
            for (Behaviour* b : list) {
                if (!b) continue;
                b->*index = out;
                list[out++] = b;
            }
            list.resize(out);
        };
        compact(active_, &Behaviour::activeIndex_);
        compact(advancing_, &Behaviour::advanceIndex_);
    }
    // Last, so that everything the frame wrote, its scene load included, lands in one transaction.
    process_.Store().Commit();
}

}  // namespace df
