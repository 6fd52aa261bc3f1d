#pragma once
#include <cassert>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LookupName.h"

namespace df {

class World;
class Behaviour;

// Euler angles in degrees, applied as the engine does: about Z, then X, then Y.
glm::quat EulerToQuat(const glm::vec3& degrees);
// The Euler angles of a rotation, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

// What the renderer is to draw for a node; the headless game only carries it.
struct RenderInfo {
    LookupName mesh;      // e.g. "cube", "desk", "chair"; empty draws nothing
    LookupName material;  // e.g. "wood", "metal"
    glm::vec4 color{1.0f};
};

// An object of the 3D scene or of the UI: a name, an own active flag and the resulting activity in
// the hierarchy, a transform, ordered children counted from 0, and the attached components.
class SceneNode {
public:
    explicit SceneNode(std::string name = "Node");
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Activity: the own flag, and whether this node and all its parents are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return effective_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++version_;
    }

    // Hierarchy.
    SceneNode* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneNode* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    SceneNode& AddChild(std::string name);
    SceneNode& AddChild(std::unique_ptr<SceneNode> child);
    // Moves this node under another parent (or to the top of its world when null), keeping its
    // world position and rotation. Refused, with a line in the log, when the new parent is the
    // node itself or lies below it: the node would leave its world and own itself. False when
    // the node was not moved.
    bool SetParent(SceneNode* newParent);
    // First descendant with the name, breadth-first, active or not.
    SceneNode* FindDescendant(std::string_view name) const;

    // Transform. Positions and rotations are local unless named otherwise.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Moved();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Moved();
    }
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = EulerToQuat(degrees);
        Moved();
    }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Moved();
    }

    // Kept until this node or a parent moves, so asking again costs nothing.
    const glm::mat4& LocalToWorld() const;
    // Its inverse, kept as long: placing a child in world space (SetPosition) costs no inversion
    // while this node stands still.
    const glm::mat4& WorldToLocal() const;
    // Changes whenever the node's world transform or its layer may have changed; what caches
    // something derived from them (the physics' collider bounds) compares it.
    uint32_t Version() const { return version_; }
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    // The local position SetPosition gives for a world position.
    glm::vec3 LocalPositionFor(const glm::vec3& world) const;
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Turns about the node's own axes by Euler angles in degrees.
    void Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * EulerToQuat(degrees)); }

    RenderInfo render;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        owned->kind_ = &KindOf<T>::kind;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = ComponentAs<T>(c.get()))) break;
#ifndef NDEBUG
        // A class derived from a component class that does not declare itself a base would be
        // missed by the kinds; debug builds hold the kinds to what the language says.
        T* cast = nullptr;
        for (const auto& c : components_)
            if ((cast = dynamic_cast<T*>(c.get()))) break;
        assert(found == cast && "a component class derives from one that lookups do not name");
#endif
        return found;
    }
    // This node's component or the first found among its descendants, depth-first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const {
        return components_;
    }

    // The world this node lives in, once its scene is loaded (null while being built).
    World* GetWorld() const {
        return world_;
    }

private:
    friend class World;
    void Attach(std::unique_ptr<Component> component);
    void RefreshEffective(bool parentEffective);
    // Marks this node's world transform, and those of its descendants, as out of date.
    void Moved();
    void SetWorldRecursive(World* world);
    std::unique_ptr<SceneNode> DetachChild(SceneNode* child);

    std::string name_;
    bool activeSelf_ = true;
    bool effective_ = true;
    int layer_ = 0;
    SceneNode* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // A clean node's parent is clean, so a node found out of date has descendants that are too.
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable bool inverseDirty_ = true;
    uint32_t version_ = 0;
    // It has a rect or is a canvas: where it stands is what the UI's layout reads.
    bool laidOut_ = false;
    World* world_ = nullptr;
    bool destroyPending_ = false;
};

}  // namespace df
