#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/Library.h"
#include "scenes/art/OfficeMeshes.h"
#include "support/Office.h"
#include "support/QueuedRandom.h"

using namespace df::game;

// The employees' bodies in the real office, posed by the real animation controllers: where the
// parts are at the moments a player would look.
namespace {

glm::vec3 Centre(const df::SceneNode& n) {
    return glm::vec3(n.LocalToWorld()[3]);
}
// Half the height of a unit-box part as it is turned and scaled now.
float HalfHeight(const df::SceneNode& n) {
    const glm::mat4 m = n.LocalToWorld();
    return 0.5f * (std::abs(m[0][1]) + std::abs(m[1][1]) + std::abs(m[2][1]));
}
float Top(const df::SceneNode& n) {
    return Centre(n).y + HalfHeight(n);
}
float Bottom(const df::SceneNode& n) {
    return Centre(n).y - HalfHeight(n);
}
// Whether a point lies over (or under) the footprint of a unit-box part.
bool Over(const df::SceneNode& box, const glm::vec3& p) {
    const glm::vec3 local = glm::vec3(glm::inverse(box.LocalToWorld()) * glm::vec4(p, 1.0f));
    return std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f;
}
float Level(const glm::vec3& v) {
    return glm::length(glm::vec2(v.x, v.z));
}

// The chair as it is drawn: the top of its cushion is where a line straight down through the
// middle of the seat first meets the mesh, in the chair body's space.
float SeatTopOfChairMesh() {
    df::render::MeshLibrary meshes;
    art::AddOfficeMeshes(meshes);
    const int chair = meshes.Find("chair");
    float top = -1.0f;
    if (chair == df::render::MeshLibrary::kNone) return top;
    const df::render::MeshData& mesh = meshes.Data(chair);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        // Where x = z = 0 falls in the triangle seen from above, and the height there.
        const glm::vec2 e1{b.x - a.x, b.z - a.z}, e2{c.x - a.x, c.z - a.z}, p{-a.x, -a.z};
        const float det = e1.x * e2.y - e1.y * e2.x;
        if (std::abs(det) < 1e-9f) continue;
        const float u = (p.x * e2.y - p.y * e2.x) / det;
        const float v = (e1.x * p.y - e1.y * p.x) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
        top = std::max(top, a.y + u * (b.y - a.y) + v * (c.y - a.y));
    }
    return top;
}

struct Seat {
    glm::vec3 top;  // the middle of the cushion's top, world
    glm::mat4 toSeat;
    // Whether a point lies over the cushion (half a metre square).
    bool Under(const glm::vec3& p) const {
        const glm::vec3 local = glm::vec3(toSeat * glm::vec4(p, 1.0f));
        return std::abs(local.x) <= 0.25f && std::abs(local.z) <= 0.25f;
    }
};

struct Bodies : ::testing::Test {
    QueuedRandom* random = nullptr;
    Office o{WithQueuedRandom(random)};

    df::SceneNode& person(int slot) { return *o.desk(slot).Employee; }
    EmployeeMovementController& employee(int slot) {
        return *person(slot).GetComponent<EmployeeMovementController>();
    }
    df::AnimationController& anim(int slot) { return *employee(slot).controller; }
    df::SceneNode& part(int slot, const char* name) {
        df::SceneNode* n = person(slot).FindDescendant(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? *n : person(slot);
    }
    // The seat of a chair object, whose first child is the sliding chair body.
    Seat seatOf(const df::SceneNode* chair) {
        static const float top = SeatTopOfChairMesh();
        const glm::mat4 body = chair->Child(0)->LocalToWorld();
        return {glm::vec3(body * glm::vec4(0.0f, top, 0.0f, 1.0f)), glm::inverse(body)};
    }
    void Hire(int slot, const char* projects = "1,") {
        o.Own(slot, Office::kEquipped | Office::kHired);
        o.store().SetString(Keys::EmployeeProject(slot), projects);
    }
    bool Steady(int slot, const char* state) {
        return anim(slot).CurrentStateName() == state && !anim(slot).IsInTransition();
    }
};

}  // namespace

TEST_F(Bodies, TypistsSitOnTheirSeatsWithBothPalmsOnTheKeysEachOnItsOwnBeat) {
    Hire(0);
    Hire(1);
    random->next = {19, 19};
    o.Open(1);
    o.Seconds(4.0);  // sat down at once, typing from 3 s, the chair pushed in from 1 s to 2 s
    std::map<int, std::vector<float>> palmHeights;
    for (int frame = 0; frame < 90; ++frame) {
        o.Frames(1);
        for (int slot : {0, 1}) {
            SCOPED_TRACE(slot);
            ASSERT_TRUE(Steady(slot, "Typing"));
            const Seat seat = seatOf(o.desk(slot).Chair);
            const df::SceneNode& pelvis = part(slot, "Pelvis");
            EXPECT_NEAR(Bottom(pelvis), seat.top.y, 0.02f);
            EXPECT_TRUE(seat.Under(Centre(pelvis)));
            const df::SceneNode& keys = *o.desk(slot).Keyboard;
            for (const char* palm : {"PalmL", "PalmR"}) {
                const glm::vec3 at = Centre(part(slot, palm));
                EXPECT_TRUE(Over(keys, at)) << palm;
                EXPECT_GE(at.y - Top(keys), 0.0f) << palm;
                EXPECT_LE(at.y - Top(keys), 0.06f) << palm;
            }
            palmHeights[slot].push_back(Centre(part(slot, "PalmL")).y);
        }
        EXPECT_EQ(o.desk(0).Computer->render.material, "screen_code");
    }
    float apart = 0.0f;
    for (size_t i = 0; i < palmHeights[0].size(); ++i)
        apart = std::max(apart, std::abs(palmHeights[0][i] - palmHeights[1][i]));
    EXPECT_GT(apart, 0.004f);  // not tapping in step

    // Work stops: the screen goes back to plain, the hands to the lap, the seat stays sat on.
    employee(0).StopTypingAnimation();
    o.Seconds(0.5);
    EXPECT_TRUE(Steady(0, "Sit_Idle"));
    EXPECT_EQ(o.desk(0).Computer->render.material, "screen");
    EXPECT_NEAR(Bottom(part(0, "Pelvis")), seatOf(o.desk(0).Chair).top.y, 0.02f);
    EXPECT_LT(Centre(part(0, "PalmL")).y, Top(*o.desk(0).Keyboard) - 0.1f);
}

TEST_F(Bodies, WalkersPlantEachFootInTurnAndFaceTheWayTheyGo) {
    Hire(0);
    random->next = {10, 0};  // the planner and back
    o.Open(0);
    EmployeeMovementController& e = employee(0);
    const char* feet[] = {"FootL", "FootR"};
    glm::vec3 last[2] = {Centre(part(0, feet[0])), Centre(part(0, feet[1]))};
    glm::vec3 lastBody = person(0).Position();
    // The ankle over the sole, as tall as this employee is made.
    const float ground = 0.07f * person(0).LocalScale().y + 0.002f;
    std::vector<std::vector<int>> walks;  // for each walk, which foot left the ground, in order
    int steady = 0, facing = 0, planted = 0;
    double walkingFor = 0.0;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 60 * 60 && !(frame > 60 * 20 && e.isSeated); ++frame) {
        o.Frames(1);
        const bool walking = Steady(0, "Walking");
        if (walking && walkingFor == 0.0) walks.emplace_back();
        walkingFor = walking ? walkingFor + dt : 0.0;
        const glm::vec3 body = person(0).Position();
        const glm::vec3 velocity = (body - lastBody) / dt;
        for (int side = 0; side < 2; ++side) {
            const glm::vec3 at = Centre(part(0, feet[side]));
            if (walkingFor > 0.3) {
                if (last[side].y <= ground && at.y <= ground) {
                    SCOPED_TRACE(frame);
                    ++planted;
                    // Level motion only: a foot starting to lift rises a little before it clears
                    // the ground's margin, and that is not a slide.
                    EXPECT_LE(Level(at - last[side]) / dt, 0.05f) << feet[side];
                }
                if (last[side].y <= ground && at.y > ground) walks.back().push_back(side);
            }
            last[side] = at;
        }
        if (walkingFor > 0.6 && Level(velocity) > 0.5f) {
            ++steady;
            glm::vec3 ahead = part(0, "Hips").Rotation() * glm::vec3(0, 0, 1);
            ahead.y = 0;
            facing +=
                glm::dot(glm::normalize(ahead), glm::normalize(glm::vec3(velocity.x, 0, velocity.z))) > 0.95f;
        }
        lastBody = body;
    }
    EXPECT_TRUE(e.isSeated);      // the whole round was walked
    EXPECT_GT(planted, 120);      // two seconds of walking or more were looked at
    ASSERT_EQ(walks.size(), 2u);  // there and back
    for (const std::vector<int>& lifts : walks) {
        EXPECT_GE(lifts.size(), 3u);
        for (size_t i = 1; i < lifts.size(); ++i) EXPECT_NE(lifts[i], lifts[i - 1]) << "step " << i;
    }
    ASSERT_GT(steady, 60);
    EXPECT_GE(facing, steady * 9 / 10);
}

TEST_F(Bodies, DrinkersRaiseTheGlassInTheirHandToTheirMouth) {
    Hire(0);
    random->next = {10, 1};
    o.Open(0);
    df::SceneNode* glass = employee(0).Glass;
    ASSERT_EQ(glass->Parent(), &part(0, "HandR"));
    for (int i = 0; i < 60 * 40 && !glass->ActiveInHierarchy(); ++i) o.Frames(1);
    ASSERT_TRUE(glass->ActiveInHierarchy());
    // Each two-second sip brings the glass to the lips; it never leaves the hand.
    float closest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int frame = 0; frame < 8 * 60 - 2; ++frame) {
        o.Frames(1);
        ASSERT_TRUE(glass->ActiveInHierarchy());
        EXPECT_LE(glm::length(Centre(*glass) - Centre(part(0, "PalmR"))), 0.12f);
        float& c = closest[frame / 120];
        c = std::min(c, glm::length(Centre(*glass) - Centre(part(0, "Mouth"))));
    }
    for (int sip = 0; sip < 4; ++sip) EXPECT_LE(closest[sip], 0.10f) << "sip " << sip;
}

TEST_F(Bodies, TalkersTurnTheirHeadsAndGestureInTheConferenceRoom) {
    Hire(0);
    random->next = {10, 2, 1};
    o.Open(2);
    EmployeeMovementController& e = employee(0);
    for (int i = 0; i < 60 * 60 && !(e.isSeated && !e.isPerformingTask); ++i) o.Frames(1);
    ASSERT_EQ(e.Room, CurrentRoom::Conference);
    o.Seconds(3.5);
    ASSERT_TRUE(Steady(0, "Talking"));
    float minYaw = 10.0f, maxYaw = -10.0f;
    glm::vec3 lo{10.0f}, hi{-10.0f};
    for (int frame = 0; frame < 6 * 60; ++frame) {
        o.Frames(1);
        EXPECT_NEAR(Bottom(part(0, "Pelvis")), seatOf(e.Conf_Chair).top.y, 0.02f);
        const glm::vec3 look =
            glm::inverse(person(0).Rotation()) * (part(0, "Head").Rotation() * glm::vec3(0, 0, 1));
        const float yaw = std::atan2(look.x, look.z);
        minYaw = std::min(minYaw, yaw);
        maxYaw = std::max(maxYaw, yaw);
        lo = glm::min(lo, Centre(part(0, "PalmR")));
        hi = glm::max(hi, Centre(part(0, "PalmR")));
    }
    EXPECT_GT(glm::degrees(maxYaw - minYaw), 30.0f);
    EXPECT_GT(glm::length(hi - lo), 0.1f);
}

TEST_F(Bodies, NoPartJumpsThroughARoundOfWorkPlannerAndDrink) {
    Hire(0);
    Hire(1, "");
    random->next = {10, 12, 0, 1};  // one to the planner, the other to the dispenser
    o.Open(1);
    std::vector<df::SceneNode*> joints;
    for (int slot : {0, 1})
        for (const char* name : {"Hips", "Head", "HandL", "HandR", "FootL", "FootR"})
            joints.push_back(&part(slot, name));
    std::vector<glm::vec3> last;
    for (df::SceneNode* j : joints) last.push_back(Centre(*j));
    float worst = 0.0f;
    for (int frame = 0; frame < 60 * 70; ++frame) {
        o.Frames(1);
        for (size_t i = 0; i < joints.size(); ++i) {
            const glm::vec3 at = Centre(*joints[i]);
            worst = std::max(worst, glm::length(at - last[i]));
            last[i] = at;
        }
    }
    EXPECT_GT(employee(0).isSeated + employee(1).isSeated, 0);
    // A swinging foot moves fastest: a few metres a second, never a jump across the room.
    EXPECT_LT(worst, 0.1f);
}
