#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Behaviour.h"
#include "scenes/art/EmployeeBody.h"
#include "scenes/art/EmployeeDetail.h"
#include "scenes/art/EmployeePoses.h"
#include "scenes/art/WalkCycle.h"

namespace df {
class AnimationController;
class Camera;
class SceneNode;
}  // namespace df

namespace df::game {

class EmployeeMovementController;

namespace art {

// Poses an employee's body every frame from its animation controller: each state the controller
// is in (two while it blends) gives a pose, and the poses are slerped by the controller's weights,
// so a change of state takes the graph's blend time. Runs after the agents and the controllers
// have moved. (The desk's monitor is MonitorCode's.)
class EmployeePoser : public df::Behaviour {
public:
    EmployeePoser(const BodyJoints& joints, float ownPhase);

    // Where the body sits: the chair objects of the desk and of the conference room (whose first
    // child is the sliding chair body). The nearer one within reach is the one used.
    const df::SceneNode* deskChair = nullptr;
    const df::SceneNode* conferenceChair = nullptr;
    // The desk's keyboard (a unit box scaled to the keys).
    const df::SceneNode* keyboard = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPresent() override;

    // Poses the body for the frame that has just advanced by `dt` seconds.
    void PoseNow(float dt);

    const WalkCycle& Walk() const { return walk_; }
    const BodyJoints& Joints() const { return joints_; }
    const EmployeeDetail& Detail() const { return detail_; }

private:
    // The versions of what Sense reads of the scene: the body's node, the chairs' bodies and the
    // keyboard (0 while not shown).
    struct Seen {
        uint32_t person = 0;
        std::array<uint32_t, 2> seats{};
        uint32_t keys = 0;
        bool operator==(const Seen& o) const {
            return person == o.person && seats == o.seats && keys == o.keys;
        }
    };
    Seen SeenNow() const;
    void Sense(float dt);
    // What of the scene Sense reads into the pose's context, and the rest of it kept here.
    void ReadScene();
    struct Read {
        float nearest = 0.0f;
        glm::vec3 seatFacing{0.0f, 0.0f, 1.0f};
        glm::vec3 at{0.0f};
        float nodeYaw = 0.0f;
    };
    // What moves on with time whether or not anyone looks (where the body stands and faces, the
    // feet of the walk), then what the frame's pose is made of, kept for ApplyPose.
    void Track(float dt);
    // Poses the joints from what the last Track kept, if that is not drawn yet.
    void ApplyPose();
    std::array<glm::vec3, 2> DrawnAnkles(const glm::mat4& toWorld);

    BodyJoints joints_;
    const df::AnimationController* controller_ = nullptr;

    PoseContext context_;
    PoseScratch scratch_;
    std::array<df::Pose, 2> poses_;
    df::Pose blended_;
    WalkCycle walk_;
    float heading_ = 0.0f;  // the body's facing in the world, radians about Y
    glm::vec3 standAt_{0.0f};
    glm::vec3 lastAt_{0.0f};
    df::Pose drawn_;  // the pose the joints were last given
    // The eyes a blink closes, with their open scale.
    std::array<df::SceneNode*, 2> eyes_{};
    std::array<glm::vec3, 2> openEyes_{};
    EmployeeDetail detail_;
    const df::Camera* camera_ = nullptr;
    bool fresh_ = true;
    Seen seen_;
    Read read_;
    // The inputs of the frame's pose until it is applied: the states with their weights and the
    // context as that frame saw it.
    std::array<df::AnimationWeight, 2> pendingWeights_{};
    df::LookupName walking_{"Walking"};
    size_t pendingCount_ = 0;
    PoseContext pendingContext_;
};

}  // namespace art

}  // namespace df::game
