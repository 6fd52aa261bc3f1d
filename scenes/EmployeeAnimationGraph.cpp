#include "scenes/EmployeeAnimationGraph.h"

namespace df::game {

namespace {

AnimationGraph Build() {
    AnimationGraph g;
    g.AddState("Idle Stand", 2.0f);
    g.AddState("Sit_Idle", 2.0f);
    g.AddState("Typing", 1.2f);
    g.AddState("Talking", 2.4f);
    g.AddState("Walking", 1.0f);
    g.AddState("Drinking", 2.0f);
    g.SetEntry("Idle Stand");

    g.AddBool("Stand_Idle");
    g.AddBool("Sit_Idle");
    g.AddBool("Typing");
    g.AddBool("Talking");
    g.AddBool("Walking");
    g.AddTrigger("Stand_Sit");
    g.AddTrigger("Sit_Stand");
    g.AddTrigger("Drinking");

    // Sitting down and standing up take a little longer than the seated changes; every blend stays
    // far below the second the activity routines give the character to settle before standing up.
    constexpr float kPosture = 0.25f;
    constexpr float kSeated = 0.2f;
    constexpr float kWalk = 0.15f;
    g.AddTransition("Idle Stand", "Sit_Idle", {{"Stand_Sit"}}, kPosture);
    g.AddTransition("Sit_Idle", "Idle Stand", {{"Sit_Stand"}}, kPosture);
    g.AddTransition("Sit_Idle", "Typing", {{"Typing", true}}, kSeated);
    g.AddTransition("Typing", "Sit_Idle", {{"Typing", false}}, kSeated);
    g.AddTransition("Sit_Idle", "Talking", {{"Talking", true}}, kSeated);
    g.AddTransition("Talking", "Sit_Idle", {{"Talking", false}}, kSeated);
    g.AddTransition("Idle Stand", "Walking", {{"Walking", true}}, kWalk);
    g.AddTransition("Walking", "Idle Stand", {{"Walking", false}, {"Stand_Idle", true}}, kWalk);
    g.AddTransition("Idle Stand", "Drinking", {{"Drinking"}}, kSeated);
    g.AddTransition("Drinking", "Idle Stand", {{"Stand_Idle", true}}, kSeated);
    return g;
}

}  // namespace

const AnimationGraph& EmployeeAnimationGraph() {
    static const AnimationGraph graph = Build();
    return graph;
}

}  // namespace df::game
