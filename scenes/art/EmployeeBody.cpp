#include "scenes/art/EmployeeBody.h"

#include <string>

#include "platform/core/SceneNode.h"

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

df::Skeleton Build() {
    df::Skeleton s;
    for (const JointPlace& j : kJoints) s.Add(j.name, j.parent, j.offset);
    return s;
}

glm::vec4 Opaque(const glm::vec3& c) {
    return {c, 1.0f};
}

df::SceneNode& Part(df::SceneNode& joint, const std::string& name, const char* mesh, const char* material,
                    glm::vec3 at, glm::vec3 size, glm::vec4 colour) {
    df::SceneNode& n = joint.AddChild(name);
    n.SetLocalPosition(at);
    n.SetLocalScale(size);
    n.render = {mesh, material, colour};
    return n;
}

void Hair(df::SceneNode& head, const EmployeeLook& look) {
    const glm::vec4 hair = Opaque(look.hair);
    // Every style starts from a cap that leaves the face and the eyes clear.
    const bool buzz = look.hairStyle == HairStyle::Buzz;
    Part(head, "HairCap", "sphere", "hair", {0.0f, buzz ? 0.165f : 0.17f, -0.012f},
         buzz ? glm::vec3(0.232f, 0.17f, 0.236f) : glm::vec3(0.245f, 0.2f, 0.25f), hair);
    switch (look.hairStyle) {
        case HairStyle::Long:
            Part(head, "HairBack", "cube", "hair", {0.0f, 0.06f, -0.085f}, {0.25f, 0.28f, 0.08f}, hair);
            break;
        case HairStyle::Bun:
            Part(head, "HairBun", "sphere", "hair", {0.0f, 0.25f, -0.1f}, {0.11f, 0.11f, 0.11f}, hair);
            break;
        case HairStyle::Curly:
            for (int i = 0; i < 5; ++i) {
                const float x = -0.1f + 0.05f * static_cast<float>(i);
                Part(head, "HairCurl" + std::to_string(i), "sphere", "hair",
                     {x, 0.22f + (i % 2 == 0 ? 0.0f : 0.02f), -0.03f}, {0.1f, 0.1f, 0.1f}, hair);
            }
            break;
        case HairStyle::Short:
        case HairStyle::Buzz:
            break;
    }
}

}  // namespace

const df::Skeleton& EmployeeSkeleton() {
    static const df::Skeleton skeleton = Build();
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
    const glm::vec4 skin = Opaque(look.skin);
    const glm::vec4 shirt = Opaque(look.shirt);
    const glm::vec4 trousers = Opaque(look.trousers);
    const glm::vec4 shoes = Opaque(look.shoes);

    // The pelvis's underside is what rests on a seat.
    Part(at(Hips), "Pelvis", "cube", "fabric", {0.0f, 0.08f - M::kPelvisBelowHips, 0.0f},
         {0.32f, 0.16f, 0.2f}, trousers);
    Part(at(Spine), "Belly", "cube", "fabric", {0.0f, 0.1f, 0.0f}, {0.3f, 0.22f, 0.19f}, shirt);
    Part(at(Chest), "Torso", "cube", "fabric", {0.0f, 0.13f, 0.0f}, {0.38f, 0.28f, 0.22f}, shirt);
    Part(at(Neck), "NeckPart", "cylinder", "skin", {0.0f, 0.04f, 0.0f}, {0.09f, 0.1f, 0.09f}, skin);

    df::SceneNode& head = at(Head);
    Part(head, "Face", "sphere", "skin", {0.0f, 0.12f, 0.01f}, {0.22f, 0.25f, 0.23f}, skin);
    for (float side : {1.0f, -1.0f}) {
        Part(head, side > 0 ? "EyeL" : "EyeR", "sphere", "plastic", {0.045f * side, 0.135f, 0.11f},
             {0.035f, 0.035f, 0.03f}, Opaque(look.eyes));
        Part(head, side > 0 ? "EarL" : "EarR", "sphere", "skin", {0.11f * side, 0.115f, 0.0f},
             {0.03f, 0.06f, 0.045f}, skin);
    }
    Part(head, "Nose", "cube", "skin", {0.0f, 0.1f, 0.125f}, {0.03f, 0.045f, 0.03f},
         Opaque(look.skin * 0.92f));
    Part(head, "Mouth", "cube", "matte", M::kMouth, {0.06f, 0.014f, 0.02f}, {0.55f, 0.22f, 0.22f, 1.0f});
    Hair(head, look);

    for (Joint upper : {UpperArmL, UpperArmR}) {
        const bool left = upper == UpperArmL;
        const std::string side = left ? "L" : "R";
        Part(at(upper), "Sleeve" + side, "capsule", "fabric", {0.0f, -0.13f, 0.0f}, {0.1f, 0.32f, 0.1f},
             shirt);
        Part(at(left ? LowerArmL : LowerArmR), "Forearm" + side, "capsule", "skin", {0.0f, -0.125f, 0.0f},
             {0.08f, 0.28f, 0.08f}, skin);
        Part(at(left ? HandL : HandR), "Palm" + side, "sphere", "skin", {0.0f, -M::kHandBelowWrist, 0.0f},
             {0.07f, 0.1f, 0.075f}, skin);
    }
    for (Joint upper : {UpperLegL, UpperLegR}) {
        const bool left = upper == UpperLegL;
        const std::string side = left ? "L" : "R";
        Part(at(upper), "Thigh" + side, "capsule", "fabric", {0.0f, -0.2f, 0.0f}, {0.15f, 0.46f, 0.15f},
             trousers);
        Part(at(left ? LowerLegL : LowerLegR), "Shin" + side, "capsule", "fabric", {0.0f, -0.225f, 0.0f},
             {0.12f, 0.49f, 0.12f}, trousers);
        Part(at(left ? FootL : FootR), "Shoe" + side, "cube", "plastic",
             {0.0f, -M::kAnkleHeight * 0.5f, 0.05f}, {0.1f, M::kAnkleHeight, 0.25f}, shoes);
    }
    return joints;
}

}  // namespace art
