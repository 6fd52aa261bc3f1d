#pragma once

namespace df {

class SceneNode;

// Something attached to a scene node: a behaviour of the game, or a platform part such as a text,
// an image, a collider, an agent. The node owns its components.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneNode& Node() const { return *node_; }
    SceneNode* NodePtr() const { return node_; }

private:
    friend class SceneNode;
    SceneNode* node_ = nullptr;
};

}  // namespace df
