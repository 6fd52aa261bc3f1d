#include "platform/navigation/NavigationAgent.h"

#include <cmath>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshSurface.h"

namespace df {

namespace {

float PlanarDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

const NavMesh* NavigationAgent::GetNavMesh() const {
    if (mesh_) return mesh_;
    const World* world = NodePtr() ? Node().GetWorld() : nullptr;
    if (!world) return nullptr;
    const NavMeshSurface* surface = world->FindObjectOfType<NavMeshSurface>();
    return surface ? &surface->Mesh() : nullptr;
}

void NavigationAgent::Sync() {
    const glm::vec3 at = Node().Position();
    if (placed_ && at == written_) return;
    position_ = at;
    written_ = at;
    placed_ = true;
}

void NavigationAgent::Place(const glm::vec3& position) {
    position_ = position;
    Node().SetPosition(position);
    written_ = Node().Position();
    placed_ = true;
}

void NavigationAgent::ClearPath() {
    corners_.clear();
    lengthAfter_.clear();
    next_ = 0;
}

glm::vec3 NavigationAgent::NextPosition() const {
    const glm::vec3 at = Node().Position();
    return placed_ && at == written_ ? position_ : at;
}

void NavigationAgent::SetNextPosition(const glm::vec3& position) {
    Place(position);
}

bool NavigationAgent::SetDestination(const glm::vec3& target) {
    Sync();
    ClearPath();
    destination_ = position_;
    if (target.x == position_.x && target.z == position_.z) {
        status_ = NavPathStatus::Complete;
        return true;
    }
    const NavMesh* mesh = GetNavMesh();
    if (!mesh) {
        if (!reportedNoMesh_) LogLine("NavigationAgent on " + Node().Name() + ": no navigation mesh");
        reportedNoMesh_ = true;
        status_ = NavPathStatus::Invalid;
        return false;
    }
    const NavPath path = mesh->FindPath(position_, target);
    status_ = path.status;
    if (path.status == NavPathStatus::Invalid) return false;

    for (size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 corner{path.corners[i].x, position_.y, path.corners[i].z};
        if (corner.x == position_.x && corner.z == position_.z) continue;
        corners_.push_back(corner);
    }
    if (corners_.empty()) return true;
    destination_ = corners_.back();
    lengthAfter_.assign(corners_.size(), 0.0f);
    for (size_t i = corners_.size() - 1; i-- > 0;)
        lengthAfter_[i] = lengthAfter_[i + 1] + PlanarDistance(corners_[i], corners_[i + 1]);
    return true;
}

std::vector<glm::vec3> NavigationAgent::RemainingCorners() const {
    return {corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end()};
}

float NavigationAgent::RemainingDistance() const {
    if (!HasPath()) return 0.0f;
    return PlanarDistance(NextPosition(), corners_[next_]) + lengthAfter_[next_];
}

void NavigationAgent::Stop() {
    ClearPath();
}

void NavigationAgent::Advance(float dt) {
    Sync();
    if (!HasPath()) return;
    float step = speed * dt;
    if (!(step > 0.0f)) step = 0.0f;
    glm::vec3 p = position_;
    while (next_ < corners_.size()) {
        const glm::vec3& corner = corners_[next_];
        const float d = PlanarDistance(p, corner);
        if (d <= step) {
            p.x = corner.x;
            p.z = corner.z;
            step -= d;
            ++next_;
            continue;
        }
        p.x += (corner.x - p.x) / d * step;
        p.z += (corner.z - p.z) / d * step;
        break;
    }
    if (next_ == corners_.size()) ClearPath();
    Place(p);
}

}  // namespace df
