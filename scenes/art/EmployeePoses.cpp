#include "scenes/art/EmployeePoses.h"

#include <cmath>
#include <cstdint>

#include "scenes/art/EmployeeBody.h"
#include "scenes/art/EmployeeLook.h"

namespace df::game {

namespace art {

namespace {

using M = BodyMeasures;
constexpr float kTau = 6.2831853f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float Deg(float d) {
    return glm::radians(d);
}
glm::quat Yaw(float r) {
    return glm::angleAxis(r, glm::vec3(0, 1, 0));
}
// Positive pitch leans a joint's up toward the front: a nod, or a limb that hangs swinging back.
glm::quat Pitch(float r) {
    return glm::angleAxis(r, glm::vec3(1, 0, 0));
}
// Positive roll swings a hanging limb toward the person's left.
glm::quat Roll(float r) {
    return glm::angleAxis(r, glm::vec3(0, 0, 1));
}
float Smooth(float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float Fract(double x) {
    return static_cast<float>(x - std::floor(x));
}
// A slow wave of the employee's own: `period` seconds, shifted by its phase and an extra turn.
float Wave(const PoseContext& c, double period, float shift = 0.0f) {
    return std::sin(kTau * (Fract(c.time / period) + c.ownPhase + shift));
}

size_t J(Joint j) {
    return static_cast<size_t>(j);
}
const df::Skeleton& S() {
    return EmployeeSkeleton();
}

// The body's own axes in the employee's space: walking turns them away from the node's.
struct Frame {
    glm::quat yaw;
    glm::vec3 forward;
    glm::vec3 left;
    explicit Frame(const PoseContext& c)
        : yaw(Yaw(c.bodyYaw)), forward(yaw * glm::vec3(0, 0, 1)), left(yaw * glm::vec3(1, 0, 0)) {}
};

// Shoulder to wrist, straight.
float ArmReach() {
    static const float reach = glm::length(S()[J(LowerArmL)].offset) + glm::length(S()[J(HandL)].offset);
    return reach;
}

void Reset(df::Pose& pose) {
    pose.rotations.assign(kJointCount, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    pose.root = glm::vec3(0.0f);
}

void HangArms(df::Pose& pose, float breath) {
    pose.rotations[J(UpperArmL)] = Roll(Deg(7.0f + breath));
    pose.rotations[J(UpperArmR)] = Roll(Deg(-7.0f - breath));
    pose.rotations[J(LowerArmL)] = Pitch(Deg(-10.0f));
    pose.rotations[J(LowerArmR)] = Pitch(Deg(-10.0f));
}

// Upright on both feet, breathing, now and then looking about.
void Stand(const PoseContext& c, df::Pose& pose) {
    Reset(pose);
    const Frame f(c);
    const float breath = Wave(c, 4.0);
    pose.root = {c.standAt.x, M::kHipsHeight, c.standAt.z};
    pose.rotations[J(Hips)] = f.yaw;
    pose.rotations[J(Spine)] = Pitch(Deg(0.6f * breath));
    pose.rotations[J(Chest)] = Pitch(Deg(-1.2f * breath));
    pose.rotations[J(Head)] = Yaw(Deg(8.0f * Wave(c, 7.0))) * Pitch(Deg(3.0f));
    HangArms(pose, breath);
}

// A hand's palm on `palm`, the fingers along `fingers`, the elbow toward `elbow`.
void PlaceHand(df::Pose& pose, PoseScratch& s, bool left, const glm::vec3& palm, const glm::vec3& fingers,
               const glm::vec3& elbow) {
    const glm::vec3 along = glm::normalize(fingers);
    const Joint upper = left ? UpperArmL : UpperArmR;
    const Joint lower = left ? LowerArmL : LowerArmR;
    const Joint hand = left ? HandL : HandR;
    df::ReachTwoBone(S(), pose, s.solved, upper, lower, hand, palm - along * M::kHandBelowWrist, elbow);
    df::SetCharacterRotation(S(), pose, s.solved, hand, df::RotationBetween(-kUp, along));
}

// Sitting on the seat: the pelvis on its top, thighs forward, feet flat on the floor.
// `head` is set before the body is solved, so the hands can be placed without solving again.
// `scoot` moves the pelvis forward on the seat, as someone does who works at a desk.
void Seated(const PoseContext& c, df::Pose& pose, PoseScratch& s, float lean, const glm::quat& head,
            float scoot = 0.0f) {
    Reset(pose);
    pose.rotations[J(Head)] = head;
    const Frame f(c);
    const float breath = Wave(c, 4.5);
    pose.root = c.seatTop + glm::vec3(0.0f, M::kPelvisBelowHips, 0.0f) + f.forward * (0.03f + scoot);
    pose.rotations[J(Hips)] = f.yaw;
    pose.rotations[J(Spine)] = Pitch(Deg(lean * 0.5f + 0.5f * breath));
    pose.rotations[J(Chest)] = Pitch(Deg(lean * 0.5f - 1.0f * breath));
    HangArms(pose, breath);
    df::Solve(S(), pose, s.solved);
    for (bool left : {true, false}) {
        const float side = left ? 1.0f : -1.0f;
        const Joint upper = left ? UpperLegL : UpperLegR;
        glm::vec3 ankle = s.solved[J(upper)].position + f.forward * 0.44f + f.left * (0.03f * side);
        ankle.y = M::kAnkleHeight;
        df::ReachTwoBone(S(), pose, s.solved, upper, left ? LowerLegL : LowerLegR, left ? FootL : FootR,
                         ankle, f.forward + kUp * 0.3f);
        df::SetCharacterRotation(S(), pose, s.solved, left ? FootL : FootR, f.yaw);
    }
}

// Where a seated employee's hands rest: on the thighs, a little short of the knees.
glm::vec3 LapRest(const PoseContext& c, const PoseScratch& s, bool left) {
    const Frame f(c);
    const Joint upper = left ? UpperLegL : UpperLegR;
    return s.solved[J(upper)].position + f.forward * 0.27f + kUp * 0.11f + f.left * (left ? 0.02f : -0.02f);
}

void RestHandsInLap(const PoseContext& c, df::Pose& pose, PoseScratch& s) {
    const Frame f(c);
    for (bool left : {true, false})
        PlaceHand(pose, s, left, LapRest(c, s, left), f.forward - kUp * 0.2f,
                  f.left * (left ? 0.6f : -0.6f) - f.forward);
}

void SitIdle(const PoseContext& c, df::Pose& pose, PoseScratch& s) {
    Seated(c, pose, s, -3.0f, Yaw(Deg(10.0f * Wave(c, 9.0))) * Pitch(Deg(4.0f)));
    RestHandsInLap(c, pose, s);
}

// Leaning in, eyes on the screen, both palms on the keys and the fingers tapping.
void Typing(const PoseContext& c, df::Pose& pose, PoseScratch& s) {
    // The eyes stay on the screen however far the back leans in.
    const float nod = 2.0f * Wave(c, 6.0);
    auto head = [nod](float lean) { return Pitch(Deg(10.0f + nod - 0.7f * lean)); };
    constexpr float kLean = 10.0f;
    constexpr float kScoot = 0.08f;
    Seated(c, pose, s, kLean, head(kLean), kScoot);
    const Frame f(c);
    const glm::vec3 across = glm::normalize(c.keyboardAcross);
    const glm::vec3 fingers = f.forward - kUp * 0.3f;
    std::array<glm::vec3, 2> palms;
    for (bool left : {true, false}) {
        const float side = left ? 1.0f : -1.0f;
        // Each hand taps on its own beat and drifts a little along the keys.
        const float beat = Fract(c.time * 3.3 + c.ownPhase + (left ? 0.0 : 0.37));
        const float tap = 0.012f * std::pow(std::sin(3.14159265f * beat), 2.0f);
        const float drift = 0.02f * Wave(c, 2.3, left ? 0.0f : 0.5f);
        // On the keys' near half, as a typist's hands rest, which leaves the elbows some bend.
        palms[left ? 0 : 1] =
            c.keyboardTop + across * (0.085f * side + drift) - f.forward * 0.035f + kUp * (0.04f + tap);
    }
    // Keys beyond the arms' reach (a short typist, a desk pushed away) are met by leaning in further.
    float shortBy = 0.0f;
    for (bool left : {true, false}) {
        const glm::vec3 wrist = palms[left ? 0 : 1] - glm::normalize(fingers) * M::kHandBelowWrist;
        shortBy = std::max(shortBy, glm::length(wrist - s.solved[J(left ? UpperArmL : UpperArmR)].position) -
                                        0.98f * ArmReach());
    }
    if (shortBy > 0.0f) {
        const float lean = kLean + std::min(25.0f, glm::degrees(shortBy / 0.45f));
        Seated(c, pose, s, lean, head(lean), kScoot);
    }
    for (bool left : {true, false}) {
        const float side = left ? 1.0f : -1.0f;
        PlaceHand(pose, s, left, palms[left ? 0 : 1], fingers, f.left * side - f.forward - kUp * 0.3f);
    }
}

// Talking round the table: the head turns from one listener to the next, the hands make points.
void Talking(const PoseContext& c, df::Pose& pose, PoseScratch& s) {
    const float turn = Deg(32.0f) * Wave(c, 5.0);
    Seated(c, pose, s, 4.0f, Yaw(turn * 0.4f) * Pitch(Deg(4.0f * Wave(c, 1.3))));
    // The chest and the neck follow the head a little; the legs do not hang from them.
    pose.rotations[J(Chest)] = Yaw(turn * 0.25f) * pose.rotations[J(Chest)];
    pose.rotations[J(Neck)] = Yaw(turn * 0.35f);
    df::Solve(S(), pose, s.solved);
    const Frame f(c);
    const glm::vec3 chest = s.solved[J(Chest)].position;
    for (bool left : {true, false}) {
        const float side = left ? 1.0f : -1.0f;
        const float point = Smooth(0.5f + 0.8f * Wave(c, left ? 3.4 : 2.6, left ? 0.5f : 0.0f));
        const float t = Fract(c.time * (left ? 0.9 : 1.1) + c.ownPhase);
        const glm::vec3 gesture = chest + f.forward * 0.3f + f.left * (0.12f * side) +
                                  f.left * (0.05f * std::cos(kTau * t)) +
                                  kUp * (0.08f + 0.05f * std::sin(kTau * t));
        const glm::vec3 palm = glm::mix(LapRest(c, s, left), gesture, point);
        PlaceHand(pose, s, left, palm, f.forward + kUp * (0.5f * point) - kUp * 0.2f,
                  f.left * (0.7f * side) - f.forward - kUp * 0.5f);
    }
}

// A few sips over the clip: up to the lips, a tilt of the glass and the head, down to the chest.
void Drinking(const PoseContext& c, float normalizedTime, df::Pose& pose, PoseScratch& s) {
    Stand(c, pose);
    const float u = Fract(normalizedTime);
    const float raised = u < 0.25f   ? Smooth(u / 0.25f)
                         : u < 0.65f ? 1.0f
                         : u < 0.85f ? 1.0f - Smooth((u - 0.65f) / 0.2f)
                                     : 0.0f;
    pose.rotations[J(Head)] = Pitch(Deg(3.0f - 9.0f * raised));
    df::Solve(S(), pose, s.solved);
    const Frame f(c);
    const df::JointTransform& head = s.solved[J(Head)];
    const glm::vec3 mouth = head.position + head.rotation * M::kMouth;
    const glm::vec3 sip = mouth + f.forward * 0.075f - kUp * 0.035f;
    const glm::vec3 rest = s.solved[J(Chest)].position + f.forward * 0.3f - f.left * 0.1f + kUp * 0.05f;
    const glm::vec3 glass = glm::mix(rest, sip, raised);
    const glm::quat hand = f.yaw * Pitch(Deg(-40.0f * raised)) * Pitch(Deg(-90.0f));
    df::ReachTwoBone(S(), pose, s.solved, UpperArmR, LowerArmR, HandR, glass - hand * GlassInHand(),
                     -f.left - kUp * 0.5f - f.forward * 0.3f);
    df::SetCharacterRotation(S(), pose, s.solved, HandR, hand);
}

// The gait: the feet on the walk cycle's marks, the hips bobbing over the stance foot, the arms
// swinging against the legs.
void Walking(const PoseContext& c, df::Pose& pose, PoseScratch& s) {
    Reset(pose);
    const Frame f(c);
    const float p = c.walkPhase;
    const float twist = Deg(5.0f) * std::sin(kTau * p);
    pose.root = {c.standAt.x, M::kHipsHeight - 0.06f + 0.012f * std::cos(2.0f * kTau * (p - 0.3f)),
                 c.standAt.z};
    pose.rotations[J(Hips)] = f.yaw * Yaw(twist);
    pose.rotations[J(Spine)] = Yaw(-twist * 1.6f) * Pitch(Deg(4.0f));
    pose.rotations[J(Head)] = Yaw(twist * 0.6f) * Pitch(Deg(2.0f));
    for (bool left : {true, false}) {
        // A leg is furthest forward as its foot lands; the arm on its side is then furthest back.
        const float legForward = std::cos(kTau * Fract(p + (left ? 0.0 : 0.5)));
        pose.rotations[J(left ? UpperArmL : UpperArmR)] =
            Pitch(Deg(18.0f * legForward)) * Roll(Deg(left ? 6.0f : -6.0f));
        pose.rotations[J(left ? LowerArmL : LowerArmR)] =
            Pitch(Deg(-12.0f - 8.0f * std::max(0.0f, -legForward)));
    }
    df::Solve(S(), pose, s.solved);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        df::ReachTwoBone(S(), pose, s.solved, left ? UpperLegL : UpperLegR, left ? LowerLegL : LowerLegR,
                         left ? FootL : FootR, c.ankles[static_cast<size_t>(side)], f.forward + kUp * 0.1f);
        const float lifted =
            glm::clamp((c.ankles[static_cast<size_t>(side)].y - M::kAnkleHeight) / 0.08f, 0.0f, 1.0f);
        df::SetCharacterRotation(S(), pose, s.solved, left ? FootL : FootR,
                                 f.yaw * Pitch(Deg(-12.0f * lifted)));
    }
}

}  // namespace

float EyeOpenness(double time, float ownPhase) {
    constexpr double kWindow = 3.7;  // seconds per blink, on average
    constexpr double kBlink = 0.18;  // shut and open again
    constexpr float kShut = 0.08f;   // a closed eye is a thin line, not nothing
    if (time < 0.0) return 1.0f;
    const auto window = static_cast<int64_t>(std::floor(time / kWindow));
    // Where in the window its blink falls, from the window and the employee.
    const uint64_t z = MixBits(static_cast<uint64_t>(window) * 0x9E3779B97F4A7C15ull +
                               static_cast<uint64_t>(ownPhase * 1048576.0f) * 0xD1B54A32D192ED03ull);
    const double start =
        0.1 + static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0) * (kWindow - kBlink - 0.2);
    const double u = (time - static_cast<double>(window) * kWindow - start) / kBlink;
    if (u <= 0.0 || u >= 1.0) return 1.0f;
    return 1.0f - (1.0f - kShut) * static_cast<float>(std::sin(3.14159265 * u));
}

glm::vec3 GlassInHand() {
    return {0.0f, -0.065f, 0.0f};
}
glm::quat GlassTurnInHand() {
    return Pitch(Deg(90.0f));
}

void PoseForState(std::string_view state, float normalizedTime, const PoseContext& context, df::Pose& out,
                  PoseScratch& scratch) {
    if (state == "Walking")
        Walking(context, out, scratch);
    else if (state == "Sit_Idle")
        SitIdle(context, out, scratch);
    else if (state == "Typing")
        Typing(context, out, scratch);
    else if (state == "Talking")
        Talking(context, out, scratch);
    else if (state == "Drinking")
        Drinking(context, normalizedTime, out, scratch);
    else
        Stand(context, out);
}

}  // namespace art

}  // namespace df::game
