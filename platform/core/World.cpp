/*
 * Owns the scene tree and carries its behaviours through waking, enabling, disabling and
 * destruction. A registered builder fills a new scene, MakeLive activates it from the root down,
 * and DestroyTree takes a tree apart. NodeBecameActive and NodeBecameInactive pass a node's change
 * of activity on to its components, and the enable and disable methods below them keep the frame
 * step lists and the scheduler in line with it. Behaviours and nodes that go away leave null
 * entries in the world's lists, so positions held by a running loop stay valid.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <deque>

namespace df {

namespace {
World* g_world = nullptr;

std::vector<WorldPart::Maker>& PartMakers() {
    // Built on first use, so a part registered during another file's static initialization finds
    // the list ready.
    static std::vector<WorldPart::Maker> makers;
    return makers;
}
}  // namespace

size_t WorldPart::Register(Maker make) {
    PartMakers().push_back(make);
    // The constructor makes the parts in this same order, so the number is also the index Part()
    // takes. A part registered after a world was built has no entry in that world.
    return PartMakers().size() - 1;
}

World::World(Process& process)
    : process_(process), persistent_(std::make_unique<SceneNode>("DontDestroyOnLoad")) {
    // g_world and the context do not point here yet, so a maker has to use the reference it is
    // given.
    for (WorldPart::Maker make : PartMakers()) parts_.push_back(make(*this));
    persistent_->world_ = this;
    g_world = this;
    Context::Run(&context_);
}

World::~World() {
    events_->Close();
    // What the scene's behaviours do as they go reaches this world's context, whichever ran last.
    MakeCurrent();
    // The move empties scene_ before any teardown callback runs, so lookups through Roots no
    // longer reach the dying tree, while the persistent nodes can still be found.
    if (scene_) Unload(std::move(scene_));
    DestroyTree(std::move(persistent_));
    if (g_world == this) g_world = nullptr;
    Context::Leave(&context_);
}

World& World::Current() {
    assert(g_world && "no world is running");
    return *g_world;
}

bool World::Exists() {
    return g_world != nullptr;
}

void World::MakeCurrent() {
    if (g_world != this) g_world = this;
    Context::Run(&context_);
    process_.MakeCurrent();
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
    // One request is held: asking for A and then B before the load happens leaves B.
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
    // scene_ is null while the builder runs, so an Instantiate without a parent made from inside
    // it goes under the persistent root.
    it->second(*scene);
    scene_ = std::move(scene);
    // scene_ is set by now, so Awake and OnEnable can look up nodes of the new scene.
    MakeLive(*scene_->root);
    for (auto& part : parts_) part->SceneLoaded();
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
    // Only a direct child counts as already there; a node deeper under the persistent root is
    // moved up to its top level.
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
        // Pushing the last child first leaves the first child in front. A root with children A and
        // B, where A has a child C, gives root, A, C, B.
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
    // The local values set above match world values only under a parent without a transform of its
    // own; these calls make them hold under any parent.
    ref.SetPosition(position);
    ref.SetRotation(rotation);
    return ref;
}

void World::Destroy(SceneNode& node) {
    if (node.destroyPending_) return;
    // Set before the refresh, so a callback that destroys the same node again returns at the check
    // above and the node is queued once.
    node.destroyPending_ = true;
    node.RefreshEffective(node.Parent() ? node.Parent()->ActiveInHierarchy() : true);
    destroyQueue_.push_back(&node);
}

SceneNode* World::FindNode(std::string_view name) const {
    // Both trees share one queue, so depth counts first: a persistent node on the first level is
    // found before a scene node on the second. The roots themselves are not compared.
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

// ---- lifecycle ----------------------------------------------------------------------------------

void World::NodeBecameActive(SceneNode& node) {
    TreeChanged();
    // The platform's parts first (the colliders): a behaviour's OnEnable may already cast rays.
    for (auto& c : node.components_) c->Activated(*this);
    // Goes by index and reads the size again each round, because Awake or OnEnable may add
    // components or switch the node off.
    for (size_t i = 0; i < node.components_.size(); ++i) {
        if (!node.ActiveInHierarchy()) return;
        if (auto* b = ComponentAs<Behaviour>(node.components_[i].get())) EnableBehaviourOnNode(*b);
    }
}

void World::EnableBehaviourOnNode(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        // Awake may have deactivated its own node; OnEnable then waits for the next activation.
        if (!b.Node().ActiveInHierarchy()) return;
    }
    EnableBehaviour(b);
}

void World::EnableBehaviour(Behaviour& b) {
    if (b.enabled_) return;
    b.enabled_ = true;
    const unsigned steps = b.FrameSteps();
    for (size_t s = 0; s < Behaviour::kFrameStepCount; ++s) {
        if (!(steps & Behaviour::StepBit(static_cast<Behaviour::FrameStep>(s)))) continue;
        // Remembers the slot so that LeaveFrameSteps can clear it without a search.
        b.stepIndex_[s] = stepping_[s].size();
        stepping_[s].push_back(&b);
    }
    if (!b.started_) pendingStart_.push_back(&b);
    // Comes last, when the lists are complete, so OnEnable may disable the behaviour again at
    // once.
    b.OnEnable();
}

void World::NodeBecameInactive(SceneNode& node) {
    TreeChanged();
    for (auto& c : node.components_) c->Deactivated(*this);
    for (size_t i = 0; i < node.components_.size(); ++i)
        if (auto* b = ComponentAs<Behaviour>(node.components_[i].get())) DisableBehaviour(*b);
}

void World::ComponentAttached(Component& component) {
    TreeChanged();
    component.Activated(*this);
    if (auto* b = ComponentAs<Behaviour>(&component)) EnableBehaviourOnNode(*b);
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.enabled_) return;
    b.enabled_ = false;
    LeaveFrameSteps(b);
    b.OnDisable();
    // Cancelling after OnDisable also drops what OnDisable itself has just armed or started.
    scheduler_.CancelTimedCalls(b, nullptr);
    scheduler_.StopRoutines(b);
}

void World::LeaveFrameSteps(Behaviour& b) {
    // The slot empties now and the lists close up at the frame's end: a step may be walking them.
    for (size_t s = 0; s < Behaviour::kFrameStepCount; ++s) {
        if (b.stepIndex_[s] < stepping_[s].size()) stepping_[s][b.stepIndex_[s]] = nullptr;
        // SIZE_MAX fails the range check above, so a second call, as when a disabled behaviour is
        // then forgotten, clears nobody else's slot.
        b.stepIndex_[s] = SIZE_MAX;
    }
    activeDirty_ = true;
}

void World::ForgetBehaviour(Behaviour& b) {
    LeaveFrameSteps(b);
    // Disabling leaves this entry in place, so it has to be cleared here before the pointer
    // dangles.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
    scheduler_.CancelTimedCalls(b, nullptr);
    scheduler_.StopRoutines(b);
}

void World::NodeDestroyed(SceneNode& node) {
    tweens_.Forget(&node);
    for (auto& part : parts_) part->NodeDestroyed(node);
    // A child queued on its own may go earlier with its parent; the null keeps the queue from
    // reaching it afterwards.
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
        // Makes a Destroy call from a callback return at once instead of queueing a node that is
        // already going.
        n->destroyPending_ = true;
        if (n->effective_) {
            n->effective_ = false;
            NodeBecameInactive(*n);
        }
    }
    // Runs after the whole tree is inactive and before any node is freed, so OnDestroy can still
    // reach its neighbours. Behaviours that never woke are passed over.
    for (SceneNode* n : order)
        for (auto& c : n->components_)
            if (auto* b = ComponentAs<Behaviour>(c.get()); b && b->awoken_) b->OnDestroy();
    root.reset();
}

void World::Unload(std::unique_ptr<Scene> scene) {
    DestroyTree(std::move(scene->root));
}

}  // namespace df
