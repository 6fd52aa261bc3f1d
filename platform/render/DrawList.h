#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/render/CasterSplit.h"
#include "platform/render/Instance.h"
#include "platform/render/Library.h"
#include "platform/render/StaticBatch.h"

namespace df {
class SceneNode;
}

namespace df::render {

// A frame's draw list: one walk over the active nodes gathers every RenderInfo with its world
// transform; instances are then ordered so that nodes sharing a mesh and a material sit together
// and are drawn as one group. Opaque groups come first (front to back inside a group), then the
// see-through ones back to front (split where the order alternates between groups). What the
// camera cannot see is left out of those, though it still casts its shadow. Opaque nodes that
// stay put are left out too once the static batch draws them.
class DrawList {
public:
    DrawList(const MeshLibrary& meshes, const MaterialLibrary& materials);

    // roots: the trees to draw (inactive ones and inactive subtrees are skipped). The eye's
    // position and forward direction order the instances by depth; with a view-projection, what
    // lies wholly outside its view is not drawn.
    void Build(const std::vector<SceneNode*>& roots, const glm::vec3& eye, const glm::vec3& forward,
               const glm::mat4* viewProjection = nullptr);

    // The seen instances first (what Opaque and Transparent cover), then the casters'.
    const std::vector<Instance>& Instances() const { return instances_; }
    const std::vector<DrawGroup>& Opaque() const { return opaque_; }
    const std::vector<DrawGroup>& Transparent() const { return transparent_; }
    // The shadow casters grouped by mesh alone (depth needs no material): those that moved lately,
    // and those that stay put, whose map need only be drawn when StillChanged.
    const std::vector<DrawGroup>& MovingCasters() const { return moving_; }
    const std::vector<DrawGroup>& StillCasters() const { return still_; }
    bool StillChanged() const { return split_.StillChanged(); }
    // The box the moving casters fill (lo above hi when none moves).
    glm::vec3 MovingMin() const { return split_.MovingMin(); }
    glm::vec3 MovingMax() const { return split_.MovingMax(); }
    // Each moving caster's box.
    const std::vector<Box>& MovingBoxes() const { return split_.MovingBoxes(); }
    // The opaque nodes that stay put, merged; what it draws is in no group.
    const StaticBatch& Batch() const { return batch_; }
    // What the camera sees, as a hash that does not care how it is grouped or merged.
    uint64_t Shown() const { return shown_; }
    // The box the shadow casters fill, for fitting the sun's shadow map (zero when none casts).
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }

    // The library's names that were asked for and not found, each logged once.
    const std::set<std::string>& Unknown() const { return unknown_; }

private:
    struct Item {
        uint64_t key;
        uint32_t index;
        uint32_t slot;  // in the static batch, or kNoSlot
    };
    static constexpr uint32_t kNoSlot = ~0u;
    void Visit(const SceneNode& node, const glm::mat4& parent);
    void Emit(const SceneNode& node, const glm::mat4& world);
    void Report(const std::string& what, const std::string& name);
    bool Seen(const glm::vec3& centre, const glm::vec3& extent) const;

    const MeshLibrary& meshes_;
    const MaterialLibrary& materials_;
    int fallbackMesh_;
    int fallbackMaterial_;
    glm::vec3 eye_{0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};

    std::vector<Instance> gathered_;
    std::vector<Item> items_;
    std::vector<Instance> instances_;
    std::vector<DrawGroup> opaque_;
    std::vector<DrawGroup> transparent_;
    std::vector<DrawGroup> moving_;
    std::vector<DrawGroup> still_;
    CasterSplit split_;
    StaticBatch batch_;
    glm::vec4 planes_[6];
    bool cull_ = false;
    uint64_t shown_ = 0;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    std::set<std::string> unknown_;
};

// sRGB 0..1 to linear light, as the lit shader works in: a gamma of 2, which the shader's square
// root undoes exactly, so an unlit colour shows as authored.
glm::vec3 SrgbToLinear(const glm::vec3& srgb);

}  // namespace df::render
