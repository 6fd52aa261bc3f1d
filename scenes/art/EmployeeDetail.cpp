/*
 * Switches a figure's body parts between coarse, plain and fine meshes by camera distance: Collect
 * records the nodes with their mesh names, and Update renames the meshes when the level changes.
 */
#include "scenes/art/EmployeeDetail.h"

#include "platform/core/SceneNode.h"
#include "scenes/art/EmployeeMeshes.h"

namespace df::game {

namespace art {

namespace {

void Gather(df::SceneNode& node, std::vector<df::SceneNode*>& out) {
    if (body_mesh::IsBodyMesh(node.render.mesh)) out.push_back(&node);
    for (size_t i = 0; i < node.ChildCount(); ++i) Gather(*node.Child(i), out);
}

}  // namespace

// The nodes must wear their plain meshes here and stay alive for later Updates, which write
// through the stored pointers.
void EmployeeDetail::Collect(df::SceneNode& person) {
    std::vector<df::SceneNode*> nodes;
    Gather(person, nodes);
    parts_.clear();
    for (df::SceneNode* n : nodes) parts_.push_back({n, n->render.mesh});
    level_ = Level::Plain;
}

void EmployeeDetail::Update(float distance) {
    // The level's own bounds reach kBackAcross further out than the next level's start.
    const float nearEnds = kNearerThan + (level_ == Level::Near ? kBackAcross : 0.0f);
    // Far ends at 5.5 - 0.4 = 5.1 m, so at 5.3 m a Far figure stays Far and a Plain one Plain.
    const float farStarts = kFartherThan - (level_ == Level::Far ? kBackAcross : 0.0f);
    const Level level = distance < nearEnds ? Level::Near : distance > farStarts ? Level::Far : Level::Plain;
    if (level == level_) return;
    level_ = level;
    // Starting from the stored plain name keeps suffixes from piling up.
    for (Part& p : parts_)
        p.node->render.mesh = level == Level::Near  ? body_mesh::Near(p.plain)
                              : level == Level::Far ? body_mesh::Far(p.plain)
                                                    : p.plain;
}

}  // namespace art

}  // namespace df::game
