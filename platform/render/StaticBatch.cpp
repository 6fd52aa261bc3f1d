#include "platform/render/StaticBatch.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace df::render {

void StaticBatch::Begin() {
    settling_.Begin();
    offers_.clear();
}

uint32_t StaticBatch::Offer(const void* node, int mesh, const Instance& instance, uint64_t order, bool seen,
                            bool receivesOnly, float distance) {
    const auto slot = static_cast<uint32_t>(offers_.size());
    // A new colour (the city's at dusk) or mesh must be merged again as much as a move.
    struct {
        Instance instance;
        int mesh;
    } state;
    std::memset(&state, 0, sizeof(state));
    state.instance = instance;
    state.mesh = mesh;
    static_assert(sizeof(state) <= Settling::kStateBytes, "the merged state fits");
    Settling::Entry& entry = settling_.Touch(node, &state, sizeof(state));
    // It must also have been in view a while: a camera that pans brings new nodes into view at
    // every frame, and they are merged once it rests.
    if (!seen) entry.stillFrames = 0;
    const bool coarse = distance > kCoarseBeyond - (entry.coarse ? kCoarseBack : 0.0f);
    offers_.push_back({&entry, mesh, instance, order, seen, receivesOnly, coarse});
    return slot;
}

bool StaticBatch::Finish() {
    settling_.Sweep();
    bool due = settling_.Changed();
    // A node that settled in view is one draw call of its own until it is merged.
    // So does one that the camera came nearer to or went further from than its level allows.
    for (size_t i = 0; !due && i < offers_.size(); ++i) {
        const Offered& o = offers_[i];
        due = o.entry->member ? o.coarse != o.entry->coarse : o.seen && Settling::Settled(*o.entry);
    }
    if (!due) return false;
    for (Offered& o : offers_) {
        o.entry->member = o.seen && Settling::Settled(*o.entry);
        o.entry->coarse = o.coarse;
    }
    Merge();
    return true;
}

void StaticBatch::Merge() {
    members_.clear();
    for (const Offered& o : offers_)
        if (o.entry->member) members_.push_back(&o);
    std::stable_sort(members_.begin(), members_.end(), [](const Offered* a, const Offered* b) {
        return a->receivesOnly != b->receivesOnly ? b->receivesOnly : a->order < b->order;
    });
    vertices_.clear();
    indices_.clear();
    pieces_.clear();
    receiversFirst_ = 0;
    for (const Offered* o : members_) {
        const MeshData& data = meshes_.Data(o->coarse ? meshes_.CoarseMesh(o->mesh) : o->mesh);
        if (!o->receivesOnly) receiversFirst_ = indices_.size() + data.indices.size();
        const Instance& in = o->instance;
        const glm::mat3 linear(glm::vec3(in.rows[0].x, in.rows[1].x, in.rows[2].x),
                               glm::vec3(in.rows[0].y, in.rows[1].y, in.rows[2].y),
                               glm::vec3(in.rows[0].z, in.rows[1].z, in.rows[2].z));
        // Normals through the cofactor, as the lit shader takes them for instances.
        const glm::mat3 cofactor(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                                 glm::cross(linear[0], linear[1]));
        const auto base = static_cast<uint32_t>(vertices_.size());
        BatchPiece piece;
        piece.first = static_cast<uint32_t>(indices_.size());
        piece.count = static_cast<uint32_t>(data.indices.size());
        piece.lo = glm::vec3(std::numeric_limits<float>::max());
        piece.hi = glm::vec3(std::numeric_limits<float>::lowest());
        for (const MeshVertex& v : data.vertices) {
            BatchVertex b;
            b.corner = v;
            const glm::vec4 p(v.position, 1.0f);
            b.corner.position = {glm::dot(in.rows[0], p), glm::dot(in.rows[1], p), glm::dot(in.rows[2], p)};
            const glm::vec3 n = cofactor * v.normal;
            const float length = glm::length(n);
            if (length > 0.0f) b.corner.normal = n / length;
            b.colour = in.colour;
            b.surface = in.surface;
            vertices_.push_back(b);
            piece.lo = glm::min(piece.lo, b.corner.position);
            piece.hi = glm::max(piece.hi, b.corner.position);
        }
        for (uint32_t index : data.indices) indices_.push_back(base + index);
        if (piece.count > 0) pieces_.push_back(piece);
    }
    // Unlit surfaces (the sky, the city below the windows) take no shadow.
    lowest_ = std::numeric_limits<float>::max();
    for (const BatchVertex& v : vertices_)
        if (v.surface.w < 2.0f) lowest_ = std::min(lowest_, v.corner.position.y);
    if (lowest_ == std::numeric_limits<float>::max()) lowest_ = 0.0f;
    ++version_;
}

}  // namespace df::render
