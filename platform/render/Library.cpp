/*
 * Builds the tables of meshes and materials and looks their entries up by name. Both work alike:
 * entries sit in a vector, a map leads from name to index, and that index is the id callers use.
 * Meshes can be added or replaced later, which moves the version and the lookup stamp on, while
 * the materials are filled in once by the constructor.
 */
#include "platform/render/Library.h"

namespace df::render {

MeshLibrary::MeshLibrary() {
    Add("cube", RoundedBox());
    Add("box", RoundedBox(0.0f, 1));
    Add("cylinder", Cylinder());
    Add("sphere", Sphere());
    Add("capsule", Capsule());
    // One-sided, so it only ever receives shadows.
    Add("plane", Plane(), false);
    SetShadowMesh(Find("cube"), Find("box"));
    SetShadowMesh(Find("cylinder"), Add("cylinder.shadow", Cylinder(8)));
    SetShadowMesh(Find("sphere"), Add("sphere.shadow", Sphere(4, 8)));
    SetShadowMesh(Find("capsule"), Add("capsule.shadow", Capsule(2, 8)));
}

// Replacing a mesh keeps its id, so ids already handed out now lead to the new shape.
int MeshLibrary::Add(const std::string& name, MeshData mesh, bool castsShadow) {
    ++version_;
    // A name drawn before may be known now.
    stamp_ = LookupName::NewStamp();
    Entry entry{name, std::move(mesh), {}, {}, castsShadow, kNone, kNone};
    entry.boundsMin = entry.data.BoundsMin();
    entry.boundsMax = entry.data.BoundsMax();
    if (auto it = byName_.find(name); it != byName_.end()) {
        // A new shape of its own casts its own shadow.
        entry.shadowMesh = it->second;
        entry.coarseMesh = it->second;
        meshes_[static_cast<size_t>(it->second)] = std::move(entry);
        return it->second;
    }
    const int id = static_cast<int>(meshes_.size());
    entry.shadowMesh = id;
    entry.coarseMesh = id;
    meshes_.push_back(std::move(entry));
    byName_.emplace(name, id);
    return id;
}

int MeshLibrary::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? kNone : it->second;
}

MaterialLibrary::MaterialLibrary() {
    auto add = [this](Material m) {
        // The size before the push is the index the material is about to get.
        byName_.emplace(m.name, static_cast<int>(materials_.size()));
        materials_.push_back(std::move(m));
    };
    add({"matte", 0.85f});
    add({"wood", 0.55f});
    add({"fabric", 0.95f});
    add({"metal", 0.3f});
    // The last false clears castsShadow; with no glow either, ReceivesOnly is true for this one
    // and for carpet.
    add({"paint", 0.9f, 0.0f, false, false, false});
    add({"carpet", 1.0f, 0.0f, false, false, false});
    add({"plastic", 0.45f});
    add({"skin", 0.7f});
    add({"hair", 0.6f});
    add({"leaf", 0.75f});
    add({"glass", 0.1f, 0.0f, false, true, false});
    add({"screen", 0.2f, 0.9f});
    add({"screen_code", 0.2f, 1.0f, true});
    add({"lamp", 0.5f, 1.4f});
    add({"sky", 1.0f, 1.0f, false, false, false, true});
}

int MaterialLibrary::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? kNone : it->second;
}

}  // namespace df::render
