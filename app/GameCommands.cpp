// Commands that know the game's own behaviours: the desks, the employees, the notice, the sound.
#include <deque>
#include <optional>
#include <vector>

#include "app/Command.h"
#include "app/HeadlessGame.h"
#include "app/NumberFormat.h"
#include "behaviour/EmployeeMovementController.h"
#include "office/DeskManager.h"
#include "office/DispenserManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/Sound.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "ui/Toast.h"

using namespace df::game;

namespace app {

namespace {

// The desk with the id: the active one when there is one, else the first found (breadth-first over
// the open scene, then the persistent nodes).
DeskManager* FindDesk(const df::World& world, int id) {
    // The first match that is not active, kept as the fallback while the search goes on for an
    // active one.
    DeskManager* inactive = nullptr;
    std::deque<df::SceneNode*> open;
    for (df::SceneNode* root : world.Roots()) open.push_back(root);
    while (!open.empty()) {
        df::SceneNode* node = open.front();
        open.pop_front();
        for (const auto& component : node->Components()) {
            auto* desk = dynamic_cast<DeskManager*>(component.get());
            if (!desk || desk->Desk_ID != id) continue;
            if (node->ActiveInHierarchy()) return desk;
            if (!inactive) inactive = desk;
        }
        // Children are queued even below an inactive node, so a desk that is switched off can
        // still be found.
        for (size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
    }
    return inactive;
}

// Where a tap on the click area of desk ID lands: the centre of the area as the player sees it, or
// when someone sits in front of that, the first point of the area's top that shows, in screen
// pixels from the bottom left; empty with the reason when no tap would hit it.
std::optional<glm::vec2> DeskTapPoint(df::World& world, const std::string& arg, std::string& why) {
    int id = 0;
    if (!ParseInt(arg, id)) {
        why = "desk: not a desk id: " + arg;
        return std::nullopt;
    }
    DeskManager* desk = FindDesk(world, id);
    if (!desk) {
        why = "no desk " + arg + " in " + world.ActiveSceneName();
        return std::nullopt;
    }
    df::SceneNode& node = desk->Node();
    const auto* area = node.GetComponent<df::BoxCollider>();
    df::Camera* camera = world.MainCamera();
    if (!node.ActiveInHierarchy())
        why = "desk " + arg + " is not active";
    else if (!area)
        why = "desk " + arg + " has no click area";
    else if (!camera)
        why = "no camera to tap through";
    // The text of the reason doubles as the failure flag, so the caller must pass it in empty: a
    // leftover reason would make a good desk fail here.
    if (!why.empty()) return std::nullopt;

    // The camera has to project for the same screen size that the bounds below are tested against.
    camera->pixelSize = world.ScreenSize();
    const glm::vec2 size = world.ScreenSize();
    // The candidates are tried in this order and the first that hits wins: the centre, then 21
    // points in three rows of seven at 0.9 of the half height. With an area 2 units high they lie
    // 0.9 above the centre, just under its top face. Each row starts in its middle and widens to
    // both sides.
    std::vector<glm::vec3> points{area->center};
    const glm::vec3 half = area->size * 0.5f;
    for (float z : {-0.5f, 0.0f, 0.5f})
        for (float x : {0.0f, -0.25f, 0.25f, -0.5f, 0.5f, -0.75f, 0.75f})
            points.push_back(area->center + glm::vec3(x * 2.0f * half.x, half.y * 0.9f, z * 2.0f * half.z));
    bool onScreen = false;
    std::string behind = "nothing";
    for (const glm::vec3& local : points) {
        const glm::vec3 screen =
            camera->WorldToScreenPoint(glm::vec3(node.LocalToWorld() * glm::vec4(local, 1.0f)));
        // A point behind the camera can still project to coordinates inside the screen, so its
        // depth is tested too. The edges count as on screen: at a width of 1280, x = 1280 passes
        // and 1281 does not.
        if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x > size.x || screen.y > size.y)
            continue;
        onScreen = true;
        // A tap that would land on something in front would not be a tap on the desk.
        auto hit =
            world.Raycast(camera->ScreenPointToRay({screen.x, screen.y}), camera->farClip, df::kAllLayers);
        // The hit must be on the desk's own node; a collider on a child of the desk counts as
        // something in front of it.
        if (hit && hit->node == &node) return glm::vec2(screen.x, screen.y);
        // Comparing addresses picks out the centre point, so the reason names what covers the
        // middle of the desk. The loop variable must stay a reference, since a copy would never
        // have the same address.
        if (&local == &points.front()) behind = hit ? hit->node->Name() : "nothing";
    }
    // One candidate inside the screen is enough to call the desk hidden; it is off screen only
    // when every candidate was skipped.
    why = onScreen ? "desk " + arg + " is hidden behind " + behind : "desk " + arg + " is off screen";
    return std::nullopt;
}

// Presses through the script queue rather than calling the desk, so whatever blocks a real tap
// blocks this one. The visible point is found first, and a desk that cannot be tapped fails with
// nothing queued.
Reply Desk(HeadlessGame& game, const Words& args) {
    std::string why;
    const std::optional<glm::vec2> point = DeskTapPoint(game.World(), args[0], why);
    if (!point) return Reply::Fail(why);
    // Let the frame's own input step find what the tap hits.
    df::InputFrame press;
    press.pointerDown = true;
    press.pointerHeld = true;
    press.pointer = *point;
    game.World().Script().Push(press);  // the pointer is up again in the next frame
    // Without external frames this runs the world until the press has been read, so the reply
    // comes after its effect. With them it only starts a wait, and the frame loop holds the next
    // console lines until the queue is empty.
    game.DrainInput();
    return Reply::Done();
}

// Finds the point by the same search as the tap, with the same reasons for failing, but queues no
// input and runs no frame.
Reply DeskAt(HeadlessGame& game, const Words& args) {
    std::string why;
    const std::optional<glm::vec2> point = DeskTapPoint(game.World(), args[0], why);
    if (!point) return Reply::Fail(why);
    return Reply::Line(FormatFloat(point->x) + " " + FormatFloat(point->y));
}

// The movement controller of the employee of desk ID, active or not; null with the reason.
const EmployeeMovementController* Movement(HeadlessGame& game, const std::string& word, std::string& error) {
    int id = 0;
    if (!ParseInt(word, id)) {
        error = "not a desk id: " + word;
        return nullptr;
    }
    DeskManager* desk = FindDesk(game.World(), id);
    if (!desk)
        error = "no desk " + word + " in " + game.World().ActiveSceneName();
    else if (!desk->Employee)
        error = "desk " + word + " has no employee";
    // The employee is touched only when no reason has been set, which covers both a missing desk
    // and a desk without an employee. As in DeskTapPoint, the caller's error text must start out
    // empty.
    const auto* e = error.empty() ? desk->Employee->GetComponent<EmployeeMovementController>() : nullptr;
    if (error.empty() && !e) error = "the employee of desk " + word + " has no movement controller";
    return e;
}

// A query of an employee that must be at work: its agent and animation say nothing otherwise.
template <class Answer>
auto OfActiveEmployee(const char* what, Answer answer) {
    // The returned handler outlives this call, so it captures by value. For the name only the
    // pointer is copied: it must be a literal or live as long as the command table.
    return [what, answer](HeadlessGame& game, const Words& args) -> Reply {
        std::string error;
        const EmployeeMovementController* e = Movement(game, args[0], error);
        if (!e) return Reply::Fail(std::string(what) + ": " + error);
        if (!e->Node().ActiveInHierarchy())
            return Reply::Fail(std::string(what) + ": the employee of desk " + args[0] + " is not active");
        return Reply::Line(answer(*e));
    };
}

// Unlike the agent and animation queries, this one also answers for an inactive employee: only the
// last field changes, to "inactive". With a task under way and not seated, such a line ends in "1
// 0 inactive". An active employee without an animation controller gets "-" there.
Reply Employee(HeadlessGame& game, const Words& args) {
    std::string error;
    const EmployeeMovementController* e = Movement(game, args[0], error);
    if (!e) return Reply::Fail("employee: " + error);
    // An employee away from the office keeps its flags for when it comes back.
    const std::string state = !e->Node().ActiveInHierarchy() ? "inactive"
                              : e->controller                ? e->controller->CurrentStateName()
                                                             : "-";
    return Reply::Line(std::string(ToString(e->MyState)) + " " + ToString(e->Room) + " " +
                       (e->isPerformingTask ? "1" : "0") + " " + (e->isSeated ? "1" : "0") + " " + state);
}

// Gives five fields, or a lone "-" when there is no agent, so a reader has to check for that
// before splitting the line. The last field is the opposite of HasPath: 1 means no path.
std::string Agent(const EmployeeMovementController& e) {
    const df::NavigationAgent* agent = e.agent;
    if (!agent) return "-";
    const glm::vec3 to = agent->Destination();
    return FormatFloat(to.x) + " " + FormatFloat(to.y) + " " + FormatFloat(to.z) + " " +
           FormatFloat(agent->RemainingDistance()) + " " + (agent->HasPath() ? "0" : "1");
}

std::string Animation(const EmployeeMovementController& e) {
    const df::AnimationController* a = e.controller;
    if (!a) return "-";
    std::string line;
    for (const df::AnimationParameter& p : a->Graph().Parameters()) {
        // Triggers are asked through their own call; any other kind of parameter is read as a
        // bool.
        const bool on =
            p.kind == df::AnimationParameterKind::Trigger ? a->IsTriggerSet(p.name) : a->GetBool(p.name);
        // Each pair brings its own trailing space, so the state name can follow directly. With
        // walk on, sit off and a blend from Walk to Idle, the line is "walk=1 sit=0 Walk -> Idle".
        line += p.name + "=" + (on ? "1" : "0") + " ";
    }
    line += a->CurrentStateName();
    if (a->IsInTransition()) line += " -> " + a->NextStateName();
    return line;
}

Reply Notice(HeadlessGame&, const Words&) {
    const Toast* toast = Toast::current;
    if (!toast) return Reply::Fail("no notice exists yet");
    // Any alpha above zero counts as shown, so a notice half faded at 0.5 still does. Without a
    // canvas group it counts as hidden, and its text is reported either way.
    const bool shown = toast->_canvasGroup && toast->_canvasGroup->alpha > 0.0f;
    return Reply::Line(std::string(shown ? "shown " : "hidden ") +
                       OneLine(toast->toast_Text ? toast->toast_Text->text : ""));
}

// The order of the four sources is the order the help text promises. A missing source leaves a
// dash, so the others keep their places: without BeepSound, the second field is "-" and the third
// is still SuccessSound.
Reply Volume(HeadlessGame&, const Words&) {
    std::string line;
    for (const df::SoundSource* source : {SoundSettings::BGSound, SoundSettings::BeepSound,
                                          SoundSettings::SuccessSound, SoundSettings::ColorCompleteSound}) {
        if (!line.empty()) line += " ";
        line += source ? FormatFloat(source->Volume()) : "-";
    }
    return Reply::Line(line);
}

}  // namespace

// The leading flag is false for desk alone, the one entry here that queues input and runs frames.
// The handlers read args[0] without checking that it exists, so an entry that takes an ID must
// keep its argument counts at 1, 1.
void AddGameCommands(CommandTable& table) {
    table.push_back({false, "desk", "ID",
                     "tap the click area of the active desk with that Desk_ID, then run the frame", 1, 1,
                     Desk});
    table.push_back({true, "employee", "ID",
                     "the employee of desk ID: MyState Room isPerformingTask isSeated and the animation\n"
                     "state, or inactive in its place for an employee not at work (its flags are kept)",
                     1, 1, Employee});
    table.push_back({true, "agent", "ID",
                     "the navigation agent of that active employee: its destination x y z, the\n"
                     "remaining distance, and 1 when it stands (no path) or 0 while it walks",
                     1, 1, OfActiveEmployee("agent", Agent)});
    table.push_back({true, "anim", "ID",
                     "the animation of that active employee: NAME=1|0 for each bool and trigger,\n"
                     "then its state (\"FROM -> TO\" while it blends)",
                     1, 1, OfActiveEmployee("anim", Animation)});
    table.push_back(
        {true, "deskat", "ID",
         "where a tap on the click area of desk ID lands: x y in screen pixels from the bottom left", 1, 1,
         DeskAt});
    // The answer is the reverse of the flag: isAvailable true gives 0, because the question is
    // whether someone has taken it.
    table.push_back(
        {true, "dispenser", "", "1 when someone has taken the water dispenser, else 0", 0, 0,
         [](HeadlessGame&, const Words&) { return Reply::Line(DispenserManager::isAvailable ? "0" : "1"); }});
    table.push_back(
        {true, "toast", "", "shown TEXT or hidden TEXT: the notice and its current text", 0, 0, Notice});
    table.push_back({true, "volume", "",
                     "the volumes of BGSound BeepSound SuccessSound ColorCompleteSound (- for a missing one)",
                     0, 0, Volume});
}

}  // namespace app
