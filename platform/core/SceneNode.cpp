#include "platform/core/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

namespace df {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Also turns -0 into 0, which would otherwise print with its sign.
    if (d == 0.0f || d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // The matrix of Ry * Rx * Rz; glm indexes it as m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

SceneNode::SceneNode(std::string name) : name_(std::move(name)) {}

SceneNode::~SceneNode() {
    // The world forgets the node while its components still live: what it holds (the grabbed
    // slider, the panels of the stack) it recognises through them. Each child does the same
    // before its own components go, so nothing the world keeps ever points at a freed one.
    if (world_) world_->NodeDestroyed(*this);
    // Components go before the children, so a behaviour's OnDestroy-time state is gone first.
    components_.clear();
    children_.clear();
}

void SceneNode::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshEffective(parent_ ? parent_->effective_ : true);
}

void SceneNode::RefreshEffective(bool parentEffective) {
    const bool now = activeSelf_ && parentEffective && !destroyPending_;
    if (now == effective_) return;
    effective_ = now;
    if (world_) {
        if (now)
            world_->NodeBecameActive(*this);
        else
            world_->NodeBecameInactive(*this);
    }
    // Callbacks may have changed this node again; children follow what it is now.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshEffective(effective_);
}

void SceneNode::SetWorldRecursive(World* world) {
    world_ = world;
    for (auto& c : children_) c->SetWorldRecursive(world);
}

SceneNode& SceneNode::AddChild(std::string name) {
    return AddChild(std::make_unique<SceneNode>(std::move(name)));
}

SceneNode& SceneNode::AddChild(std::unique_ptr<SceneNode> child) {
    SceneNode& ref = *child;
    ref.parent_ = this;
    ref.Moved();
    const bool wasLive = ref.world_ != nullptr;
    children_.push_back(std::move(child));
    if (world_) world_->TreeChanged();
    if (world_ && !wasLive) {
        // A subtree that was never live has fired nothing: mark it inactive without callbacks, then
        // let it become active under its new parent, which fires Awake and OnEnable as it goes.
        std::deque<SceneNode*> open{&ref};
        while (!open.empty()) {
            SceneNode* n = open.front();
            open.pop_front();
            n->effective_ = false;
            n->world_ = world_;
            for (auto& c : n->children_) open.push_back(c.get());
        }
    }
    ref.RefreshEffective(effective_);
    return ref;
}

std::unique_ptr<SceneNode> SceneNode::DetachChild(SceneNode* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<SceneNode> owned = std::move(*it);
            children_.erase(it);
            if (world_) world_->TreeChanged();
            owned->parent_ = nullptr;
            owned->Moved();
            return owned;
        }
    }
    return nullptr;
}

bool SceneNode::SetParent(SceneNode* newParent) {
    if (newParent == parent_) return true;
    if (!newParent && world_ && world_->ActiveScene()) newParent = world_->ActiveScene()->root.get();
    if (!parent_ || !newParent) return false;
    for (const SceneNode* above = newParent; above; above = above->parent_)
        if (above == this) {
            LogLine("Node " + name_ + " cannot move under " + newParent->name_ +
                    ", which is the node or lies within it");
            return false;
        }
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    std::unique_ptr<SceneNode> self = parent_->DetachChild(this);
    SceneNode& ref = newParent->AddChild(std::move(self));
    ref.SetPosition(worldPos);
    ref.SetRotation(worldRot);
    return true;
}

SceneNode* SceneNode::FindDescendant(std::string_view name) const {
    std::deque<const SceneNode*> open;
    for (auto& c : children_) open.push_back(c.get());
    while (!open.empty()) {
        const SceneNode* n = open.front();
        open.pop_front();
        if (n->name_ == name) return const_cast<SceneNode*>(n);
        for (auto& c : n->children_) open.push_back(c.get());
    }
    return nullptr;
}

void SceneNode::Moved() {
    ++version_;
    // What the layout places may have moved the UI; the UI's part of the world tells.
    if (laidOut_ && world_) world_->LaidOutNodeMoved(*this);
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& c : children_) c->Moved();
}

const glm::mat4& SceneNode::LocalToWorld() const {
    if (!worldDirty_) return localToWorld_;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldDirty_ = false;
    inverseDirty_ = true;
    return localToWorld_;
}

const glm::mat4& SceneNode::WorldToLocal() const {
    LocalToWorld();
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

glm::vec3 SceneNode::Position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

glm::vec3 SceneNode::LocalPositionFor(const glm::vec3& world) const {
    if (!parent_) return world;
    return glm::vec3(parent_->WorldToLocal() * glm::vec4(world, 1.0f));
}

void SceneNode::SetPosition(const glm::vec3& world) {
    SetLocalPosition(LocalPositionFor(world));
}

glm::quat SceneNode::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void SceneNode::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

void SceneNode::Attach(std::unique_ptr<Component> component) {
    component->node_ = this;
    Component* raw = component.get();
    if (raw->LaidOut()) laidOut_ = true;
    components_.push_back(std::move(component));
    if (world_ && effective_) world_->ComponentAttached(*raw);
}

}  // namespace df
