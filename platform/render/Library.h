#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/LookupName.h"
#include "platform/render/Mesh.h"

namespace df::render {

// The meshes scenes name in a node's RenderInfo, made in code. The base meshes are always there:
//   "cube"      a box with slightly rounded edges, the unit cube centred at the origin
//   "box"       the same with sharp edges
//   "cylinder"  standing along Y, radius 0.5, in the unit cube
//   "sphere"    diameter 1, centred
//   "capsule"   radius 0.5 with domed ends 0.25 high, in the unit cube
//   "plane"     1 x 1 in XZ at y = 0, facing up; casts no shadow
// The round ones and the rounded cube cast their shadows with coarser stand-ins of the same size:
// the sun's map cannot show the difference, and people are made of dozens of them.
// Named meshes (a desk, a chair) are added by the scenes' art and say their own size.
class MeshLibrary {
public:
    static constexpr int kNone = -1;

    MeshLibrary();
    // Adds a mesh, or replaces the one of that name. A mesh that casts no shadow is one the sun
    // would not reach past in a real room (lamps and fans under the ceiling, window frames).
    int Add(const std::string& name, MeshData mesh, bool castsShadow = true);
    int Find(const std::string& name) const;
    // Find, asked of the library only the first time the name is drawn by it as it stands.
    int Resolve(const LookupName& name) const {
        return name.Resolve(stamp_, [this](const std::string& text) { return Find(text); });
    }
    size_t Size() const { return meshes_.size(); }
    const std::string& Name(int id) const { return meshes_[static_cast<size_t>(id)].name; }
    const MeshData& Data(int id) const { return meshes_[static_cast<size_t>(id)].data; }
    glm::vec3 BoundsMin(int id) const { return meshes_[static_cast<size_t>(id)].boundsMin; }
    glm::vec3 BoundsMax(int id) const { return meshes_[static_cast<size_t>(id)].boundsMax; }
    bool CastsShadow(int id) const { return meshes_[static_cast<size_t>(id)].castsShadow; }
    // The mesh drawn into the sun's map for this one: itself unless a stand-in was set.
    int ShadowMesh(int id) const { return meshes_[static_cast<size_t>(id)].shadowMesh; }
    void SetShadowMesh(int id, int standIn) { meshes_[static_cast<size_t>(id)].shadowMesh = standIn; }
    // The plainer level of this mesh that the static batch merges for what stands far from the
    // camera: itself unless one was set.
    int CoarseMesh(int id) const { return meshes_[static_cast<size_t>(id)].coarseMesh; }
    void SetCoarseMesh(int id, int coarse) { meshes_[static_cast<size_t>(id)].coarseMesh = coarse; }
    // Grows each time a mesh is added or replaced, so the GPU copy knows when to upload again.
    uint32_t Version() const { return version_; }

private:
    struct Entry {
        std::string name;
        MeshData data;
        glm::vec3 boundsMin{0.0f};
        glm::vec3 boundsMax{0.0f};
        bool castsShadow = true;
        int shadowMesh = kNone;
        int coarseMesh = kNone;
    };
    std::vector<Entry> meshes_;
    std::unordered_map<std::string, int> byName_;
    uint32_t version_ = 0;
    uint64_t stamp_ = LookupName::NewStamp();
};

// How a surface takes the light. Every scene may name these:
//   "matte" "wood" "fabric" "metal" "paint" "carpet" "plastic" "skin" "hair" "leaf"
//   "glass"        see-through, drawn after everything opaque, back to front
//   "screen"       a lit monitor: glows in the node's colour
//   "screen_code"  a monitor someone types at: glowing lines of code scrolling with game time
//   "lamp"         a lamp shade that glows warm white
//   "sky"          daylight seen through a window: glows, takes no sun and casts no shadow
struct Material {
    std::string name;
    float roughness = 0.8f;  // 0 polished, 1 chalk: narrows and brightens the sun's highlight
    float emissive = 0.0f;   // how much of the node's colour glows on its own
    bool codeLines = false;  // the emissive surface shows scrolling lines of code
    bool transparent = false;
    bool castsShadow = true;  // floors and walls only receive shadows
    bool unlit = false;       // ignores the sun and the ambient light

    // Takes the sun, its shadow and the ambient light and nothing of its own (floors, walls): the
    // lit pass draws it with a program that works its light out per corner.
    bool ReceivesOnly() const {
        return !castsShadow && !transparent && !unlit && !codeLines && emissive == 0.0f;
    }
};

class MaterialLibrary {
public:
    static constexpr int kNone = -1;

    MaterialLibrary();
    int Find(const std::string& name) const;
    int Resolve(const LookupName& name) const {
        return name.Resolve(stamp_, [this](const std::string& text) { return Find(text); });
    }
    size_t Size() const { return materials_.size(); }
    const Material& Get(int id) const { return materials_[static_cast<size_t>(id)]; }

private:
    std::vector<Material> materials_;
    std::unordered_map<std::string, int> byName_;
    // Its materials are set for good when it is made.
    uint64_t stamp_ = LookupName::NewStamp();
};

}  // namespace df::render
