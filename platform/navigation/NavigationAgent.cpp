#include "platform/navigation/NavigationAgent.h"

#include <cmath>
#include <limits>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshSurface.h"

namespace df {

namespace {

float PlanarDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The turns tried for a step that would crowd someone, in degrees; the same side first for
// everyone, so two who meet head on both turn the same way and pass.
constexpr float kTurns[] = {30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f};
// How long an agent waits, with no turn that helps, before it steps back from whoever is in the way.
constexpr float kGiveWayAfter = 1.0f;
// Someone this much further than the personal distance still counts as in the way.
constexpr float kInTheWay = 0.1f;
constexpr float kGiveWaySeconds = 1.5f;
// Less than this gained on the way in kGiveWayAfter counts as stuck.
constexpr float kProgress = 0.1f;

// A direction in the floor's plane (x, z) turned by an angle.
glm::vec2 Turned(const glm::vec2& d, float degrees) {
    const float a = glm::radians(degrees);
    return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

}  // namespace

NavigationAgent::~NavigationAgent() {
    LeaveCrowd();
}

void NavigationAgent::SetCrowd(std::shared_ptr<NavCrowd> crowd) {
    LeaveCrowd();
    crowd_ = std::move(crowd);
    crowdGiven_ = true;
    if (NodePtr() && Node().ActiveInHierarchy()) JoinCrowd();
}

void NavigationAgent::JoinCrowd() {
    if (inCrowd_) return;
    if (!crowdGiven_) {
        const World* world = NodePtr() ? Node().GetWorld() : nullptr;
        const NavMeshSurface* surface = world ? world->FindObjectOfType<NavMeshSurface>() : nullptr;
        crowd_ = surface && (!mesh_ || mesh_ == &surface->Mesh()) ? surface->crowd : nullptr;
    }
    if (!crowd_) return;
    crowd_->Add(*this);
    inCrowd_ = true;
}

void NavigationAgent::LeaveCrowd() {
    if (inCrowd_ && crowd_) crowd_->Remove(*this);
    inCrowd_ = false;
}

void NavigationAgent::OnEnable() {
    JoinCrowd();
}

void NavigationAgent::OnDisable() {
    LeaveCrowd();
}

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
    Sync();
    // A shove is a step like any other: it does not push anyone into someone else.
    if (crowd_ && inCrowd_ && !crowd_->StepClear(*this, position_, position)) return;
    Place(position);
}

bool NavigationAgent::SetDestination(const glm::vec3& target) {
    Sync();
    JoinCrowd();
    const NavMesh* mesh = GetNavMesh();
    target_ = crowd_ && mesh ? crowd_->FreeSpot(*mesh, target, *this) : target;
    offPath_ = false;
    blockedFor_ = 0.0f;
    ResetProgress();
    return Plan(target_);
}

bool NavigationAgent::Plan(const glm::vec3& target) {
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

glm::vec3 NavigationAgent::Along(float step, size_t& next) const {
    glm::vec3 p = position_;
    while (next < corners_.size()) {
        const glm::vec3& corner = corners_[next];
        const float d = PlanarDistance(p, corner);
        if (d <= step) {
            p.x = corner.x;
            p.z = corner.z;
            step -= d;
            ++next;
            continue;
        }
        p.x += (corner.x - p.x) / d * step;
        p.z += (corner.z - p.z) / d * step;
        break;
    }
    return p;
}

void NavigationAgent::ResetProgress() {
    closest_ = std::numeric_limits<float>::infinity();
    stalledFor_ = 0.0f;
}

// Steps aside that come to nothing (two walkers dancing round each other) count as being stuck
// just as much as standing still does.
void NavigationAgent::TrackProgress(float dt) {
    const float left = RemainingDistance();
    if (left < closest_ - kProgress) {
        closest_ = left;
        stalledFor_ = 0.0f;
    } else {
        stalledFor_ += dt;
    }
}

void NavigationAgent::Advance(float dt) {
    Sync();
    if (!HasPath()) return;
    Walk(dt);
    if (HasPath()) TrackProgress(dt);
}

void NavigationAgent::Walk(float dt) {
    float step = speed * dt;
    if (!(step > 0.0f)) step = 0.0f;
    if (giveWayFor_ > 0.0f) {
        GiveWay(step, dt);
        return;
    }
    size_t next = next_;
    glm::vec3 p = Along(step, next);
    if (crowd_ && !crowd_->StepClear(*this, position_, p)) {
        MakeWay(step, dt);
        return;
    }
    // Back on its way after stepping aside: the corner it was headed for may no longer be in a
    // straight line from here.
    if (offPath_) {
        offPath_ = false;
        if (!Plan(target_) || !HasPath()) return;
        next = next_;
        p = Along(step, next);
        if (crowd_ && !crowd_->StepClear(*this, position_, p)) {
            MakeWay(step, dt);
            return;
        }
    }
    blockedFor_ = 0.0f;
    next_ = next;
    if (next_ == corners_.size()) ClearPath();
    Place(p);
}

void NavigationAgent::MakeWay(float step, float dt) {
    const NavMesh* mesh = GetNavMesh();
    const glm::vec3 p = position_;
    // Off the walkable cells (on the way into or out of a seat) there is no room to step aside.
    if (!mesh || !mesh->IsWalkable(p)) {
        blockedFor_ += dt;
        return;
    }
    auto tryStep = [&](glm::vec2 dir) {
        const glm::vec3 q{p.x + dir.x * step, p.y, p.z + dir.y * step};
        if (!mesh->IsWalkable(q) || !crowd_->StepClear(*this, p, q)) return false;
        offPath_ = true;
        Place(q);
        return true;
    };
    const glm::vec3& corner = corners_[next_];
    glm::vec2 ahead{corner.x - p.x, corner.z - p.z};
    const float length = glm::length(ahead);
    if (length > 0.0f) {
        ahead /= length;
        for (float degrees : kTurns) {
            if (tryStep(Turned(ahead, degrees))) {
                blockedFor_ = 0.0f;
                if (stalledFor_ >= kGiveWayAfter) break;
                return;
            }
        }
    }
    blockedFor_ += dt;
    if (blockedFor_ < kGiveWayAfter && stalledFor_ < kGiveWayAfter) return;
    // Two walkers who block each other would wait for ever: the one that joined the crowd later
    // backs away from the other for a while, and then plans afresh from there.
    const NavigationAgent* other = crowd_->Crowding(*this, p, crowd_->personalDistance + kInTheWay);
    if (!other || !other->HasPath()) return;
    // One stepping into or out of its seat cannot step aside: whoever meets it there makes room.
    const NavMesh* theirs = other->GetNavMesh();
    const bool stuckOnSeat = theirs && !theirs->IsWalkable(other->NextPosition());
    if (!stuckOnSeat && !crowd_->Before(*other, *this)) return;
    giveWayFor_ = kGiveWaySeconds;
}

void NavigationAgent::GiveWay(float step, float dt) {
    giveWayFor_ -= dt;
    if (giveWayFor_ <= 0.0f) ResetProgress();
    const NavMesh* mesh = GetNavMesh();
    const NavigationAgent* other = crowd_->Crowding(*this, position_, crowd_->personalDistance * 2.0f);
    if (!mesh || !other) {
        giveWayFor_ = 0.0f;
        return;
    }
    const glm::vec3 p = position_;
    const glm::vec3 o = other->NextPosition();
    glm::vec2 away{p.x - o.x, p.z - o.z};
    const float apart = glm::length(away);
    if (!(apart > 0.0f)) return;
    away /= apart;
    for (float degrees : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f}) {
        const glm::vec2 dir = Turned(away, degrees);
        const glm::vec3 q{p.x + dir.x * step, p.y, p.z + dir.y * step};
        if (!mesh->IsWalkable(q) || !crowd_->StepClear(*this, p, q)) continue;
        offPath_ = true;
        Place(q);
        return;
    }
}

}  // namespace df
