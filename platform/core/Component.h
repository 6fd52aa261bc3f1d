#pragma once
#include <type_traits>

namespace df {

class SceneNode;
class World;

// What a component is, for finding it by type: a tag per class with the chain of the classes above
// it that a lookup may name. Each node asks for its components' types every frame (the layout
// alone, about seven times a node), and a pointer compare is all that costs; a dynamic_cast would
// walk the type hierarchy and compare type names.
struct ComponentKind {
    const ComponentKind* parent;
    // The frame steps the class takes part in (Behaviour::FrameStep), found from what it
    // overrides, so that the frame loop visits only the behaviours with something to do.
    unsigned frameSteps = 0;
};

template <class T>
struct KindOf;

// Something attached to a scene node: a behaviour of the game, or a platform part such as a text,
// an image, a collider, an agent. The node owns its components.
//
// A lookup by a class finds components of that class, and of classes derived from it only when
// the class says it is a base that lookups name: it declares `using ComponentBase = Itself;` and
// `using ComponentBaseParent = TheBaseAboveIt;` (as Behaviour does). Every other class is found by
// its own type alone.
class Component {
public:
    using ComponentBase = Component;
    using ComponentBaseParent = void;

    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // A plain component takes no part in the frame's steps; Behaviour says otherwise.
    template <class T>
    static constexpr unsigned FrameStepsOf() {
        return 0;
    }

    SceneNode& Node() const { return *node_; }
    SceneNode* NodePtr() const { return node_; }
    const ComponentKind* Kind() const { return kind_; }

    // A platform part's way into its facility's share of the world: called when its node becomes
    // active in a world (or it is attached to such a node), before any behaviour there is enabled,
    // and when the node stops being active there.
    virtual void Activated(World& /*world*/) {}
    virtual void Deactivated(World& /*world*/) {}
    // Whether the UI's layout places this node by this component (a rect, a canvas): its moves
    // change the UI.
    virtual bool LaidOut() const { return false; }

private:
    friend class SceneNode;
    SceneNode* node_ = nullptr;
    const ComponentKind* kind_ = nullptr;
};

namespace detail {
// The nearest class above T that lookups may name, or void above Component.
template <class T>
using KindParentOf = std::conditional_t<std::is_same_v<typename T::ComponentBase, T>,
                                        typename T::ComponentBaseParent, typename T::ComponentBase>;

template <class T>
constexpr const ComponentKind* KindPointer() {
    if constexpr (std::is_void_v<T>)
        return nullptr;
    else
        return &KindOf<T>::kind;
}
}  // namespace detail

template <class T>
struct KindOf {
    static_assert(std::is_base_of_v<Component, T>, "only components have a kind");
    static constexpr ComponentKind kind{detail::KindPointer<detail::KindParentOf<T>>(),
                                        T::template FrameStepsOf<T>()};
};

// The component as a T, or null when it is not one.
template <class T>
T* ComponentAs(Component* component) {
    if (!component) return nullptr;
    const ComponentKind* want = &KindOf<T>::kind;
    const ComponentKind* kind = component->Kind();
    // A class that no other is found as can only be matched exactly.
    if constexpr (std::is_same_v<typename T::ComponentBase, T>) {
        for (; kind; kind = kind->parent)
            if (kind == want) return static_cast<T*>(component);
        return nullptr;
    } else {
        return kind == want ? static_cast<T*>(component) : nullptr;
    }
}
template <class T>
const T* ComponentAs(const Component* component) {
    return ComponentAs<T>(const_cast<Component*>(component));
}

}  // namespace df
