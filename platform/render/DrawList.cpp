#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/render/Fingerprint.h"

namespace df::render {

namespace {

// Sort key, high bits first: see-through | casts no shadow | mesh | depth (and the material, which
// the instance carries, for the record). Opaque instances then fall into runs of one mesh, nearest
// first, with the large receivers (floors, walls) after what stands on them; the see-through ones
// are keyed by depth first instead.
constexpr uint64_t kTransparentBit = 1ull << 63;
constexpr uint64_t kNoShadowBit = 1ull << 62;
// Under the shadow bit: surfaces that only receive light come last and are drawn by their own
// program.
constexpr uint64_t kReceivesOnlyBit = 1ull << 61;

uint64_t DepthBits(float depth, bool farFirst) {
    // 20 bits of depth over 0..256 m in front of the eye.
    const float clamped = std::clamp(depth, 0.0f, 255.99f);
    auto bits = static_cast<uint64_t>(clamped * 4096.0f);
    return farFirst ? (0xFFFFFull - bits) : bits;
}

glm::mat4 LocalMatrix(const SceneNode& n) {
    glm::mat4 m = glm::mat4_cast(n.LocalRotation());
    const glm::vec3& s = n.LocalScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(n.LocalPosition(), 1.0f);
    return m;
}

}  // namespace

glm::vec3 SrgbToLinear(const glm::vec3& c) {
    const glm::vec3 v = glm::clamp(c, 0.0f, 1.0f);
    return v * v;
}

DrawList::DrawList(const MeshLibrary& meshes, const MaterialLibrary& materials)
    : meshes_(meshes),
      materials_(materials),
      fallbackMesh_(meshes.Find("cube")),
      fallbackMaterial_(materials.Find("matte")),
      batch_(meshes) {}

void DrawList::Build(const std::vector<SceneNode*>& roots, const glm::vec3& eye, const glm::vec3& forward,
                     const glm::mat4* viewProjection) {
    eye_ = eye;
    forward_ = forward;
    cull_ = viewProjection != nullptr;
    if (cull_) {
        // The view's six planes, each facing inwards (Gribb and Hartmann's rows of the matrix).
        const glm::mat4 t = glm::transpose(*viewProjection);
        for (int i = 0; i < 3; ++i) {
            planes_[2 * i] = t[3] + t[i];
            planes_[2 * i + 1] = t[3] - t[i];
        }
    }
    split_.Begin();
    batch_.Begin();
    gathered_.clear();
    items_.clear();
    shown_ = 0;
    boundsMin_ = glm::vec3(1e30f);
    boundsMax_ = glm::vec3(-1e30f);
    for (const SceneNode* root : roots)
        if (root && root->ActiveSelf()) Visit(*root, glm::mat4(1.0f));
    if (boundsMin_.x > boundsMax_.x) boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    batch_.Finish();
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [this](const Item& i) { return i.slot != kNoSlot && batch_.Member(i.slot); }),
                 items_.end());

    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    instances_.resize(items_.size());
    opaque_.clear();
    transparent_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        instances_[i] = gathered_[item.index];
        const bool transparent = (item.key & kTransparentBit) != 0;
        // The mesh and material ride in the key; depth-first keys of see-through items keep them
        // in the low bits instead.
        const int mesh = transparent ? static_cast<int>((item.key >> 16) & 0xFFFF)
                                     : static_cast<int>((item.key >> 36) & 0xFFFF);
        const int material = static_cast<int>(item.key & 0xFFFF);
        const bool receives = !transparent && (item.key & kReceivesOnlyBit) != 0;
        std::vector<DrawGroup>& groups = transparent ? transparent_ : opaque_;
        const auto at = static_cast<uint32_t>(i);
        if (!groups.empty() && groups.back().mesh == mesh && groups.back().receivesOnly == receives &&
            groups.back().first + groups.back().count == at)
            ++groups.back().count;
        else
            groups.push_back({mesh, material, at, 1, receives});
    }
    split_.Finish(instances_, moving_, still_);
}

void DrawList::Visit(const SceneNode& node, const glm::mat4& parent) {
    if (!node.ActiveSelf()) return;
    const glm::mat4 world = parent * LocalMatrix(node);
    if (!node.render.mesh.empty()) Emit(node, world);
    for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), world);
}

void DrawList::Report(const std::string& what, const std::string& name) {
    if (!unknown_.insert(what + " " + name).second) return;
    LogLine("render: no " + what + " named \"" + name + "\"; drawn as a magenta box");
}

void DrawList::Emit(const SceneNode& node, const glm::mat4& world) {
    int mesh = meshes_.Resolve(node.render.mesh);
    // No material is matte.
    int material =
        node.render.material.empty() ? fallbackMaterial_ : materials_.Resolve(node.render.material);
    glm::vec4 colour = node.render.color;
    if (mesh == MeshLibrary::kNone || material == MaterialLibrary::kNone) {
        if (mesh == MeshLibrary::kNone) Report("mesh", node.render.mesh);
        if (material == MaterialLibrary::kNone) Report("material", node.render.material);
        mesh = fallbackMesh_;
        material = fallbackMaterial_;
        colour = {1.0f, 0.0f, 1.0f, 1.0f};
    }
    const Material& m = materials_.Get(material);

    Instance instance;
    for (int r = 0; r < 3; ++r)
        instance.rows[r] = glm::vec4(world[0][r], world[1][r], world[2][r], world[3][r]);
    instance.colour = glm::vec4(SrgbToLinear(glm::vec3(colour)), colour.a);
    // Rough surfaces spread a dim highlight wide, polished ones a bright one small.
    instance.surface = {std::exp2(9.0f * (1.0f - m.roughness) + 1.0f), 0.5f * (1.0f - m.roughness),
                        m.emissive, (m.codeLines ? 1.0f : 0.0f) + (m.unlit ? 2.0f : 0.0f)};

    // The node's box in the world.
    const glm::vec3 lo = meshes_.BoundsMin(mesh), hi = meshes_.BoundsMax(mesh);
    const glm::vec3 centre = glm::vec3(world * glm::vec4((lo + hi) * 0.5f, 1.0f));
    const glm::vec3 half = (hi - lo) * 0.5f;
    const glm::vec3 extent = glm::abs(glm::vec3(world[0])) * half.x + glm::abs(glm::vec3(world[1])) * half.y +
                             glm::abs(glm::vec3(world[2])) * half.z;
    const bool casts = !m.transparent && m.castsShadow && meshes_.CastsShadow(mesh);
    if (casts) {
        // The world box of what casts shadows: in the sun's view a shadow lies over its caster, so
        // the map need hold no more.
        boundsMin_ = glm::min(boundsMin_, centre - extent);
        boundsMax_ = glm::max(boundsMax_, centre + extent);
        split_.Add(&node, meshes_.ShadowMesh(mesh), instance, centre, extent);
    }
    const bool seen = !cull_ || Seen(centre, extent);
    const glm::vec3 origin(world[3]);
    const float depth = glm::dot(origin - eye_, forward_);
    uint32_t slot = kNoSlot;
    // Scrolling code is drawn in the mesh's own frame, which merging would lose.
    if (!m.transparent && !m.codeLines)
        slot = batch_.Offer(&node, mesh, instance, (casts ? 0 : 1ull << 32) | DepthBits(depth, false), seen,
                            m.ReceivesOnly(), glm::length(centre - eye_));
    if (!seen) return;
    shown_ += Fingerprint(kFingerprintSeed, &instance, sizeof(instance));

    uint64_t key = 0;
    if (m.transparent) {
        key = kTransparentBit | (DepthBits(depth, true) << 32) | (static_cast<uint64_t>(mesh) << 16) |
              static_cast<uint64_t>(material);
    } else {
        key = (casts ? 0 : kNoShadowBit) | (m.ReceivesOnly() ? kReceivesOnlyBit : 0) |
              (static_cast<uint64_t>(mesh) << 36) | (DepthBits(depth, false) << 16) |
              static_cast<uint64_t>(material);
    }
    items_.push_back({key, static_cast<uint32_t>(gathered_.size()), slot});
    gathered_.push_back(instance);
}

bool DrawList::Seen(const glm::vec3& centre, const glm::vec3& extent) const {
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + glm::dot(glm::abs(n), extent) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace df::render
