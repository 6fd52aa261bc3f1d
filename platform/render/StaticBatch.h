#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Instance.h"
#include "platform/render/Library.h"
#include "platform/render/Mesh.h"
#include "platform/render/Settling.h"

namespace df::render {

// One corner of the merged geometry: already in the world, and carrying what an instance would
// carry, so the lit pass draws it with the instances' program as one instance of itself.
struct BatchVertex {
    MeshVertex corner;  // in the world
    glm::vec4 colour{1.0f};
    glm::vec4 surface{0.0f};
};

// One merged node's run of the mesh's indices, and the box of the world its corners fill.
struct BatchPiece {
    uint32_t first = 0, count = 0;
    glm::vec3 lo{0.0f}, hi{0.0f};
};

// The opaque nodes that stay put (walls, floor, the city, furniture), merged into one mesh so the
// lit pass draws them with one call whatever their meshes and materials. The scene tree stays as
// it is: nodes are offered each frame, and a node joins once it has kept its place in view for a
// while (see Settling); the mesh is merged again when one of them moves or goes, or
// when a node settles in view outside it (a desk bought). A node in the mesh that leaves the view
// stays in it until the next merge, so turning the camera merges nothing.
class StaticBatch {
public:
    explicit StaticBatch(const MeshLibrary& meshes) : meshes_(meshes) {}

    void Begin();
    // Past this many metres from the camera a node is merged with its mesh's coarse level (see
    // MeshLibrary::CoarseMesh), and nearer than kCoarseBeyond - kCoarseBack with its own again;
    // the mesh is merged again when one changes sides.
    static constexpr float kCoarseBeyond = 6.0f;
    static constexpr float kCoarseBack = 0.5f;

    // order: where the node comes in the mesh, front to back; seen: it is in view; receivesOnly:
    // its material ReceivesOnly, and it goes in the mesh's last part; distance: from the camera.
    // Returns a slot to ask Member about once the frame is finished.
    uint32_t Offer(const void* node, int mesh, const Instance& instance, uint64_t order, bool seen,
                   bool receivesOnly = false, float distance = 0.0f);
    // Merges again when due; true when it did.
    bool Finish();
    // The offered node is drawn by the merged mesh this frame and needs no instance of its own.
    bool Member(uint32_t slot) const { return offers_[slot].entry->member; }

    const std::vector<BatchVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    // Where in Indices the part whose materials ReceivesOnly begins (its size when none does).
    size_t ReceiversFirst() const { return receiversFirst_; }
    // The merged nodes in the mesh's order, for drawing the parts of it that a piece of the
    // picture needs.
    const std::vector<BatchPiece>& Pieces() const { return pieces_; }
    // The height of the mesh's lowest corner that takes light (0 when none does): no shadow
    // falls on it further down.
    float LowestY() const { return lowest_; }
    // Grows each time the mesh is merged again.
    uint32_t Version() const { return version_; }

private:
    struct Offered {
        Settling::Entry* entry;
        int mesh;
        Instance instance;
        uint64_t order;
        bool seen;
        bool receivesOnly;
        bool coarse;
    };
    void Merge();

    const MeshLibrary& meshes_;
    Settling settling_;
    std::vector<Offered> offers_;
    std::vector<const Offered*> members_;
    std::vector<BatchVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<BatchPiece> pieces_;
    size_t receiversFirst_ = 0;
    float lowest_ = 0.0f;
    uint32_t version_ = 0;
};

}  // namespace df::render
