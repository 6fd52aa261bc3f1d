#include "scenes/art/EmployeeDetail.h"

#include "platform/core/SceneNode.h"
#include "scenes/art/EmployeeMeshes.h"

namespace art {

namespace {

void Gather(df::SceneNode& node, std::vector<df::SceneNode*>& out) {
    if (body_mesh::IsBodyMesh(node.render.mesh)) out.push_back(&node);
    for (size_t i = 0; i < node.ChildCount(); ++i) Gather(*node.Child(i), out);
}

}  // namespace

void EmployeeDetail::Collect(df::SceneNode& person) {
    std::vector<df::SceneNode*> nodes;
    Gather(person, nodes);
    parts_.clear();
    for (df::SceneNode* n : nodes) parts_.push_back({n, n->render.mesh});
    near_ = false;
}

void EmployeeDetail::Update(float distance) {
    const bool near = near_ ? distance <= kFurtherThan : distance < kNearerThan;
    if (near == near_) return;
    near_ = near;
    for (Part& p : parts_) p.node->render.mesh = near ? body_mesh::Near(p.plain) : p.plain;
}

}  // namespace art
