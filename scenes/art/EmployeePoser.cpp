#include "scenes/art/EmployeePoser.h"

#include <algorithm>
#include <cmath>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"

namespace df::game {

namespace art {

namespace {

using M = BodyMeasures;
constexpr float kTurnRate = 6.0f;      // radians per second the body turns toward where it goes
constexpr float kMovingSpeed = 0.2f;   // metres per second below which the body faces the node's way
constexpr float kClearOfSeat = 0.32f;  // a standing body keeps this far in front of a seat it is at
constexpr float kSeatReach = 0.9f;     // a seat further away than this is not the employee's to use
constexpr float kShiftRate = 0.8f;     // metres per second the standing place may move relative to the node
constexpr float kPi = 3.14159265f;

float YawOf(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

float WrapAngle(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

glm::vec3 Transform(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

float Ease(float w) {
    return w * w * (3.0f - 2.0f * w);
}

}  // namespace

EmployeePoser::EmployeePoser(const BodyJoints& joints, float ownPhase) : joints_(joints) {
    for (df::Pose& p : poses_) p = df::Pose(kJointCount);
    blended_ = df::Pose(kJointCount);
    context_.ownPhase = ownPhase;
}

void EmployeePoser::Awake() {
    controller_ = Node().GetComponent<df::AnimationController>();
    // Unless the scene says otherwise, the employee's own chairs; the desk's keyboard and monitor
    // are its second and third children.
    if (const auto* movement = Node().GetComponent<EmployeeMovementController>()) {
        if (!deskChair) deskChair = movement->Dev_Chair;
        if (!conferenceChair) conferenceChair = movement->Conf_Chair;
    }
    const df::SceneNode* desk = deskChair ? deskChair->Parent() : nullptr;
    if (desk && !keyboard) keyboard = desk->Child(1);
    for (size_t side = 0; side < 2; ++side) {
        eyes_[side] = joints_[Head]->FindDescendant(side == 0 ? "EyeL" : "EyeR");
        if (eyes_[side]) openEyes_[side] = eyes_[side]->LocalScale();
    }
    detail_.Collect(Node());
}

void EmployeePoser::OnEnable() {
    fresh_ = true;
}

void EmployeePoser::OnDisable() {
    // The body keeps the last pose it had, as it would have been drawn.
    ApplyPose();
}

void EmployeePoser::LateUpdate() {
    Track(GetWorld().Time().deltaTime);
    if (GetWorld().EveryFrameSeen()) ApplyPose();
}

void EmployeePoser::OnPresent() {
    ApplyPose();
}

EmployeePoser::Seen EmployeePoser::SeenNow() const {
    Seen seen;
    seen.person = Node().Version();
    const df::SceneNode* chairs[2] = {deskChair, conferenceChair};
    for (size_t i = 0; i < 2; ++i) {
        const df::SceneNode* body = chairs[i] ? chairs[i]->Child(0) : nullptr;
        seen.seats[i] = body && body->ActiveInHierarchy() ? body->Version() + 1 : 0;
    }
    seen.keys = keyboard && keyboard->ActiveInHierarchy() ? keyboard->Version() + 1 : 0;
    return seen;
}

// Reads what the poses need from the scene: the seat, the keyboard, where the body is heading, and
// the walk cycle's feet. What it reads of the scene is read again only after some of it moved (a
// version counts each move, and the reading leaves every node it asked up to date, so a later
// move of a parent counts too): a seated typist's frame then turns and steps only.
void EmployeePoser::Sense(float dt) {
    const df::SceneNode& person = Node();
    context_.time = NodePtr() && person.GetWorld() ? person.GetWorld()->Time().time : 0.0;
    const Seen seen = SeenNow();
    if (fresh_ || !(seen == seen_)) {
        seen_ = seen;
        ReadScene();
    }

    // Standing at a seat means standing just in front of it, so nobody stands inside a chair.
    const float closeness = 1.0f - glm::smoothstep(0.3f, kSeatReach, read_.nearest);
    glm::vec3 wanted = glm::vec3(read_.seatFacing.x, 0.0f, read_.seatFacing.z) * (kClearOfSeat * closeness);
    if (fresh_) standAt_ = wanted;
    const glm::vec3 shift = wanted - standAt_;
    const float most = kShiftRate * dt;
    standAt_ += glm::length(shift) > most ? glm::normalize(shift) * most : shift;
    context_.standAt = standAt_;

    // The body faces where its node goes (not where the step off a seat shifts it), and the node's
    // way when it stands.
    const glm::vec3 at = read_.at;
    const float nodeYaw = read_.nodeYaw;
    float wantedYaw = nodeYaw;
    if (!fresh_ && dt > 0.0f) {
        const glm::vec3 v = (at - lastAt_) / dt;
        if (glm::length(glm::vec2(v.x, v.z)) > kMovingSpeed) wantedYaw = std::atan2(v.x, v.z);
    }
    if (fresh_) heading_ = nodeYaw;
    const float step = WrapAngle(wantedYaw - heading_);
    const float most_turn = kTurnRate * dt;
    heading_ = WrapAngle(heading_ + glm::clamp(step, -most_turn, most_turn));
    context_.bodyYaw = WrapAngle(heading_ - nodeYaw);
    lastAt_ = at;
}

void EmployeePoser::ReadScene() {
    const df::SceneNode& person = Node();
    const glm::mat4 toWorld = person.LocalToWorld();
    const glm::mat4 toBody = glm::inverse(toWorld);
    const glm::quat turn = person.Rotation();
    const glm::quat unturn = glm::inverse(turn);

    // The seat of the nearer chair, as the chair body stands now (it slides as the employee sits).
    read_.nearest = kSeatReach;
    read_.seatFacing = {0.0f, 0.0f, 1.0f};
    context_.seatTop = {0.0f, kChairSeatTop, 0.0f};
    for (const df::SceneNode* chair : {deskChair, conferenceChair}) {
        const df::SceneNode* body = chair ? chair->Child(0) : nullptr;
        if (!body || !body->ActiveInHierarchy()) continue;
        const glm::vec3 top = Transform(toBody, Transform(body->LocalToWorld(), {0.0f, kChairSeatTop, 0.0f}));
        const float away = glm::length(glm::vec2(top.x, top.z));
        if (away >= read_.nearest) continue;
        read_.nearest = away;
        context_.seatTop = top;
        read_.seatFacing = unturn * chair->Forward();
    }

    if (keyboard && keyboard->ActiveInHierarchy()) {
        const glm::mat4 keys = keyboard->LocalToWorld();
        context_.keyboardTop = Transform(toBody, Transform(keys, {0.0f, 0.5f, 0.0f}));
        // Along the keys toward the typist's left, whichever way the keyboard was put down.
        context_.keyboardAcross = unturn * keyboard->Right();
        if (context_.keyboardAcross.x < 0.0f) context_.keyboardAcross = -context_.keyboardAcross;
    }
    read_.at = person.Position();
    read_.nodeYaw = YawOf(turn);
}

void EmployeePoser::PoseNow(float dt) {
    Track(dt);
    ApplyPose();
}

void EmployeePoser::Track(float dt) {
    if (!controller_) return;
    Sense(dt);
    const df::SceneNode& person = Node();
    const glm::mat4 toWorld = person.LocalToWorld();
    const auto weights = controller_->Weights();
    if (weights.empty()) return;

    const int walkingState = controller_->Graph().ResolveState(walking_);
    bool walking = false;
    for (const df::AnimationWeight& w : weights) walking = walking || w.stateIndex == walkingState;

    if (walking) {
        if (!walk_.Walking()) {
            // The walk starts from the feet as the last frame put them.
            ApplyPose();
            walk_.Start(DrawnAnkles(toWorld));
        }
        // The ankles stand as high as the body is scaled, as they do when it stands still.
        const float ankle = Transform(toWorld, {0.0f, M::kAnkleHeight, 0.0f}).y;
        walk_.Advance(Transform(toWorld, {standAt_.x, 0.0f, standAt_.z}),
                      glm::vec3(std::sin(heading_), 0.0f, std::cos(heading_)), ankle, dt);
        const glm::mat4 toBody = glm::inverse(toWorld);
        for (int side = 0; side < 2; ++side)
            context_.ankles[static_cast<size_t>(side)] = Transform(toBody, walk_.Ankle(side));
        context_.walkPhase = walk_.Phase();
    } else {
        walk_.Stop();
    }

    pendingCount_ = std::min(weights.size(), pendingWeights_.size());
    std::copy_n(weights.begin(), pendingCount_, pendingWeights_.begin());
    pendingContext_ = context_;
    fresh_ = false;
}

void EmployeePoser::ApplyPose() {
    if (pendingCount_ == 0) return;
    const df::AnimationWeight& first = pendingWeights_[0];
    PoseForState(first.state, first.normalizedTime, pendingContext_, poses_[0], scratch_);
    const df::Pose* result = &poses_[0];
    if (pendingCount_ > 1) {
        const df::AnimationWeight& second = pendingWeights_[1];
        PoseForState(second.state, second.normalizedTime, pendingContext_, poses_[1], scratch_);
        df::Blend(poses_[0], poses_[1], Ease(second.weight), blended_);
        result = &blended_;
    }
    pendingCount_ = 0;

    joints_[Hips]->SetLocalPosition(result->root);
    for (size_t i = 0; i < kJointCount; ++i) joints_[i]->SetLocalRotation(result->rotations[i]);
    drawn_ = *result;
    fresh_ = false;

    const float open = EyeOpenness(pendingContext_.time, pendingContext_.ownPhase);
    for (size_t side = 0; side < 2; ++side)
        if (eyes_[side]) eyes_[side]->SetLocalScale(openEyes_[side] * glm::vec3(1.0f, open, 1.0f));

    if (!camera_ && Node().GetWorld()) camera_ = Node().GetWorld()->MainCamera();
    if (camera_) detail_.Update(glm::length(camera_->Node().Position() - joints_[Hips]->Position()));
}

// Where the ankles were drawn last, so a walk starts from the feet as they stand.
std::array<glm::vec3, 2> EmployeePoser::DrawnAnkles(const glm::mat4& toWorld) {
    if (fresh_) {
        const glm::vec3 at{standAt_.x, M::kAnkleHeight, standAt_.z};
        return {Transform(toWorld, at + glm::vec3(M::kHipWidth, 0.0f, 0.0f)),
                Transform(toWorld, at - glm::vec3(M::kHipWidth, 0.0f, 0.0f))};
    }
    df::Solve(EmployeeSkeleton(), drawn_, scratch_.solved);
    return {Transform(toWorld, scratch_.solved[FootL].position),
            Transform(toWorld, scratch_.solved[FootR].position)};
}

}  // namespace art

}  // namespace df::game
