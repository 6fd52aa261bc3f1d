#include "scenes/art/EmployeeBody.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/SceneNode.h"
#include "scenes/art/EmployeeMeshes.h"

namespace df::game {

namespace art {

namespace {

using M = BodyMeasures;

struct JointPlace {
    const char* name;
    int parent;
    glm::vec3 offset;
};

// Standing straight: shoulders at 1.45 m, eyes at 1.69 m, the top of the head near 1.79 m.
constexpr JointPlace kJoints[kJointCount] = {
    {"Hips", -1, {0.0f, M::kHipsHeight, 0.0f}},
    {"Spine", Hips, {0.0f, 0.08f, 0.0f}},
    {"Chest", Spine, {0.0f, 0.20f, 0.0f}},
    {"Neck", Chest, {0.0f, 0.22f, 0.0f}},
    {"Head", Neck, {0.0f, 0.07f, 0.0f}},
    {"UpperArmL", Chest, {0.20f, 0.19f, 0.0f}},
    {"LowerArmL", UpperArmL, {0.0f, -0.28f, 0.0f}},
    {"HandL", LowerArmL, {0.0f, -0.25f, 0.0f}},
    {"UpperArmR", Chest, {-0.20f, 0.19f, 0.0f}},
    {"LowerArmR", UpperArmR, {0.0f, -0.28f, 0.0f}},
    {"HandR", LowerArmR, {0.0f, -0.25f, 0.0f}},
    {"UpperLegL", Hips, {M::kHipWidth, -M::kHipJointBelowHips, 0.0f}},
    {"LowerLegL", UpperLegL, {0.0f, -0.41f, 0.0f}},
    {"FootL", LowerLegL, {0.0f, -0.45f, 0.0f}},
    {"UpperLegR", Hips, {-M::kHipWidth, -M::kHipJointBelowHips, 0.0f}},
    {"LowerLegR", UpperLegR, {0.0f, -0.41f, 0.0f}},
    {"FootR", LowerLegR, {0.0f, -0.45f, 0.0f}},
};

df::Skeleton BuildSkeleton() {
    df::Skeleton s;
    for (const JointPlace& j : kJoints) s.Add(j.name, j.parent, j.offset);
    return s;
}

glm::vec4 Opaque(const glm::vec3& c) {
    return {c, 1.0f};
}

namespace mesh = body_mesh;
// Hair a few centimetres deep takes the light much as skin does; sharing the face's material lets
// the renderer draw every head and its hair in one go.
constexpr const char* kHairMaterial = "skin";

df::SceneNode& Part(df::SceneNode& joint, const std::string& name, const char* mesh, const char* material,
                    glm::vec3 at, glm::vec3 size, glm::vec4 colour, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    df::SceneNode& n = joint.AddChild(name);
    n.SetLocalPosition(at);
    n.SetLocalRotation(turn);
    n.SetLocalScale(size);
    n.render = {mesh, material, colour};
    return n;
}

// A ball centred on the joint that encloses the ends of the limbs meeting there (none wider than
// `radius`), so a bend never opens a gap between them.
df::SceneNode& Ball(df::SceneNode& joint, const std::string& name, float radius, const char* material,
                    glm::vec4 colour) {
    return Part(joint, name, mesh::kJoint, material, glm::vec3(0.0f), glm::vec3(2.0f * radius * JointCover()),
                colour);
}

// A limb hanging from its joint down to the next one, `topRadius` at the joint.
df::SceneNode& Limb(df::SceneNode& joint, const std::string& name, float length, float topRadius,
                    const char* material, glm::vec4 colour) {
    return Part(joint, name, mesh::kLimb, material, {0.0f, -0.5f * length, 0.0f},
                {2.0f * topRadius, length, 2.0f * topRadius}, colour);
}

float Bottom(float topRadius) {
    return topRadius * mesh::kLimbTaper;
}

void Hair(df::SceneNode& head, const EmployeeLook& look) {
    const glm::vec4 hair = Opaque(look.hair);
    // Every style starts from a cap that leaves the face and the eyes clear.
    const bool buzz = look.hairStyle == HairStyle::Buzz;
    const bool curly = look.hairStyle == HairStyle::Curly;
    const glm::vec3 cap = buzz    ? glm::vec3(0.228f, 0.2f, 0.238f)
                          : curly ? glm::vec3(0.255f, 0.22f, 0.262f)
                                  : glm::vec3(0.238f, 0.21f, 0.248f);
    // Curls stand up off the crown, so their cap sits further back and higher.
    const glm::vec3 capAt = buzz    ? glm::vec3(0.0f, 0.145f, -0.014f)
                            : curly ? glm::vec3(0.0f, 0.165f, -0.026f)
                                    : glm::vec3(0.0f, 0.152f, -0.014f);
    Part(head, "HairCap", mesh::kHead, kHairMaterial, capAt, cap, hair);
    auto lock = [&](const std::string& name, glm::vec3 at, glm::vec3 size, float rollDegrees = 0.0f,
                    float pitchDegrees = 0.0f) {
        Part(head, name, mesh::kJoint, kHairMaterial, at, size, hair,
             glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1)) *
                 glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)));
    };
    switch (look.hairStyle) {
        case HairStyle::Short: {
            // Swept to one side over the forehead.
            const float way = look.partedLeft ? 1.0f : -1.0f;
            // Lying along the forehead rather than jutting out over it.
            lock("HairFringe", {0.03f * way, 0.214f, 0.066f}, {0.16f, 0.045f, 0.08f}, -12.0f * way, 28.0f);
            break;
        }
        case HairStyle::Long:
            lock("HairBack", {0.0f, 0.06f, -0.06f}, {0.235f, 0.36f, 0.14f});
            for (float side : {1.0f, -1.0f})
                lock(side > 0 ? "HairSideL" : "HairSideR", {0.098f * side, 0.09f, 0.0f},
                     {0.05f, 0.24f, 0.11f});
            break;
        case HairStyle::Bun:
            lock("HairBun", {0.0f, 0.25f, -0.1f}, {0.1f, 0.1f, 0.1f});
            break;
        case HairStyle::Curly:
            for (int i = 0; i < 5; ++i) {
                const float a = glm::radians(-70.0f + 35.0f * static_cast<float>(i));
                Part(head, "HairCurl" + std::to_string(i), mesh::kJoint, kHairMaterial,
                     {0.105f * std::sin(a), 0.18f + 0.085f * std::cos(a), -0.045f}, glm::vec3(0.09f), hair);
            }
            break;
        case HairStyle::Buzz:
            break;
    }
}

// The head's round, in the head joint's space.
struct FaceShape {
    glm::vec3 centre{0.0f, 0.12f, 0.01f};
    glm::vec3 half;
    // The point of the face's front at (x, y), stood `out` metres proud of it.
    glm::vec3 On(float x, float y, float out) const {
        const float u = x / half.x, v = (y - centre.y) / half.y;
        return {x, y, centre.z + half.z * std::sqrt(std::max(0.0f, 1.0f - u * u - v * v)) + out};
    }
};

void Face(df::SceneNode& head, const EmployeeLook& look, float width) {
    const glm::vec4 skin = Opaque(look.skin);
    const FaceShape face{{0.0f, 0.12f, 0.01f}, {0.11f * std::sqrt(width), 0.125f, 0.115f}};
    Part(head, "Face", mesh::kHead, "skin", face.centre, 2.0f * face.half, skin);
    const glm::vec4 brow = Opaque(look.hair * 0.8f);
    for (float side : {1.0f, -1.0f}) {
        const bool left = side > 0;
        // Set into the face with their fronts just proud of it, whatever the face's width.
        df::SceneNode& eye =
            Part(head, left ? "EyeL" : "EyeR", mesh::kBead, "skin", face.On(0.042f * side, 0.135f, -0.005f),
                 {0.036f, 0.034f, 0.02f}, {0.96f, 0.96f, 0.94f, 1});
        // The iris sits on the white's front, so a blink that flattens the eye closes both.
        Part(eye, left ? "IrisL" : "IrisR", mesh::kBead, "skin", {0.0f, -0.02f, 0.32f}, {0.62f, 0.8f, 0.6f},
             Opaque(look.eyes * 0.7f));
        Part(head, left ? "BrowL" : "BrowR", mesh::kBead, "skin", face.On(0.045f * side, 0.172f, -0.004f),
             {0.05f, 0.013f, 0.016f}, brow, glm::angleAxis(glm::radians(-8.0f * side), glm::vec3(0, 0, 1)));
        Part(head, left ? "EarL" : "EarR", mesh::kBead, "skin", {(face.half.x - 0.004f) * side, 0.115f, 0.0f},
             {0.03f, 0.06f, 0.045f}, skin);
    }
    Part(head, "Nose", mesh::kBead, "skin", face.On(0.0f, 0.11f, -0.006f), {0.024f, 0.04f, 0.03f},
         Opaque(look.skin * 0.94f));
    Part(head, "Mouth", mesh::kBead, "skin", M::kMouth, {0.05f, 0.014f, 0.02f},
         Opaque(glm::mix(look.skin, glm::vec3(0.55f, 0.2f, 0.2f), 0.6f) * 0.85f));
    Hair(head, look);
}

}  // namespace

const df::Skeleton& EmployeeSkeleton() {
    static const df::Skeleton skeleton = BuildSkeleton();
    return skeleton;
}

BodyJoints BuildEmployeeBody(df::SceneNode& person, const EmployeeLook& look) {
    BodyJoints joints{};
    for (int i = 0; i < kJointCount; ++i) {
        const JointPlace& place = kJoints[i];
        df::SceneNode& parent = place.parent < 0 ? person : *joints[static_cast<size_t>(place.parent)];
        df::SceneNode& joint = parent.AddChild(place.name);
        joint.SetLocalPosition(place.offset);
        joints[static_cast<size_t>(i)] = &joint;
    }
    auto at = [&](Joint j) -> df::SceneNode& { return *joints[static_cast<size_t>(j)]; };
    // Taller or shorter as a whole, so every pose and contact holds at any height; broader only
    // across, so the joints stay where the poses expect them.
    person.SetLocalScale(glm::vec3(look.height));
    const float w = WidthOf(look.build);
    const glm::vec4 skin = Opaque(look.skin);
    const glm::vec4 shirt = Opaque(look.shirt);
    const glm::vec4 trousers = Opaque(look.trousers);
    const glm::vec4 shoes = Opaque(look.shoes);

    // The pelvis's underside is what rests on a seat.
    constexpr float kPelvisHeight = 0.24f;
    Part(at(Hips), "Pelvis", mesh::kJoint, "fabric", {0.0f, 0.5f * kPelvisHeight - M::kPelvisBelowHips, 0.0f},
         {0.34f * w, kPelvisHeight, 0.22f * w}, trousers);
    Part(at(Spine), "Belly", mesh::kJoint, "fabric", {0.0f, 0.1f, 0.01f * w}, {0.35f * w, 0.28f, 0.21f * w},
         shirt);
    Part(at(Chest), "Torso", mesh::kTorso, "fabric", {0.0f, 0.1f, 0.0f}, {0.46f * w, 0.3f, 0.23f * w}, shirt);
    Part(at(Neck), "NeckPart", mesh::kLimb, "skin", {0.0f, 0.055f, 0.0f}, {0.1f, 0.11f, 0.1f}, skin,
         glm::angleAxis(3.14159265f, glm::vec3(1, 0, 0)));
    Face(at(Head), look, w);

    const glm::vec4 sleeve = look.longSleeves ? shirt : skin;
    for (Joint upper : {UpperArmL, UpperArmR}) {
        const bool left = upper == UpperArmL;
        const std::string side = left ? "L" : "R";
        const float s = left ? 1.0f : -1.0f;
        const float arm = 0.05f * w, forearm = 0.04f * w;
        Ball(at(upper), "Shoulder" + side, arm, "fabric", shirt);
        Limb(at(upper), "Sleeve" + side, 0.28f, arm, "fabric", shirt);
        df::SceneNode& elbow = at(left ? LowerArmL : LowerArmR);
        Ball(elbow, "Elbow" + side, std::max(Bottom(arm), forearm), look.longSleeves ? "fabric" : "skin",
             sleeve);
        Limb(elbow, "Forearm" + side, 0.25f, forearm, look.longSleeves ? "fabric" : "skin", sleeve);
        df::SceneNode& hand = at(left ? HandL : HandR);
        Ball(hand, "Wrist" + side, Bottom(forearm), "skin", skin);
        Part(hand, "Palm" + side, mesh::kJoint, "skin", {0.0f, -M::kHandBelowWrist, 0.0f},
             {0.075f, 0.1f, 0.045f}, skin);
        Part(hand, "Fingers" + side, mesh::kBead, "skin", {0.0f, -0.095f, 0.0f}, {0.068f, 0.065f, 0.035f},
             skin);
        // On the side toward the body, a little forward, as a relaxed thumb lies.
        Part(hand, "Thumb" + side, mesh::kBead, "skin", {-0.034f * s, -0.045f, 0.016f},
             {0.024f, 0.055f, 0.026f}, skin, glm::angleAxis(glm::radians(-20.0f * s), glm::vec3(0, 0, 1)));
    }
    for (Joint upper : {UpperLegL, UpperLegR}) {
        const bool left = upper == UpperLegL;
        const std::string side = left ? "L" : "R";
        const float thigh = 0.075f * w, shin = 0.058f * w;
        Ball(at(upper), "Hip" + side, thigh, "fabric", trousers);
        Limb(at(upper), "Thigh" + side, 0.41f, thigh, "fabric", trousers);
        df::SceneNode& knee = at(left ? LowerLegL : LowerLegR);
        Ball(knee, "Knee" + side, std::max(Bottom(thigh), shin), "fabric", trousers);
        Limb(knee, "Shin" + side, 0.45f, shin, "fabric", trousers);
        df::SceneNode& foot = at(left ? FootL : FootR);
        Ball(foot, "Ankle" + side, Bottom(shin), "fabric", trousers);
        Part(foot, "Shoe" + side, mesh::kShoe, "plastic", {0.0f, 0.045f - M::kAnkleHeight, 0.045f},
             {0.1f * std::sqrt(w), 0.09f, 0.26f}, shoes);
    }
    return joints;
}

}  // namespace art

}  // namespace df::game
