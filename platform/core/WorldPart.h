#pragma once
#include <cstddef>
#include <memory>

namespace df {

class SceneNode;
class World;

// A facility's share of a world, kept between frames: the UI's input, its stack of panels and where
// it last placed itself; the colliders of the active nodes. Each world makes one part of every
// registered kind when it is made and calls them at their steps of the frame (the order World.h
// gives), so that the world runs the UI's steps without knowing what a canvas or a button is.
class WorldPart {
public:
    virtual ~WorldPart() = default;

    // A frame begins; `starting` when behaviours enabled since the last frame are about to start.
    virtual void FrameBegins(bool /*starting*/) {}
    // The frame's input step, after those starts and before the behaviours' Update.
    virtual void InputStep() {}
    // The frame ends, before the render hook: `drawn` when there is one, `seen` when what this frame
    // leaves is looked at before the next frame (every frame is, or a routine waits for the end).
    virtual void FrameEnds(bool /*drawn*/, bool /*seen*/) {}
    // A scene went live, before its behaviours start.
    virtual void SceneLoaded() {}
    // Someone is about to look at the frame (World::Present).
    virtual void Present() {}
    virtual void NodeDestroyed(SceneNode& /*node*/) {}
    // A node whose components the layout places has moved.
    virtual void LaidOutNodeMoved(const SceneNode& /*node*/) {}

    using Maker = std::unique_ptr<WorldPart> (*)(World& world);
    // Called at static-initialisation time by the facility; the number is where every world keeps
    // its part of that kind (World::Part).
    static size_t Register(Maker make);
};

}  // namespace df
