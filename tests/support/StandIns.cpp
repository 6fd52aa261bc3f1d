// Stand-ins for the code of the company branch (simulation, notice, sound, office restoration,
// the scenes) so the office panels can be exercised before it lands: the behaviour the panels rely
// on, kept small. This file goes when the real code is merged.
#include <string>

#include "behaviour/EmployeeMovementController.h"
#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/AnimationController.h"
#include "platform/EmployeeAnimationGraph.h"
#include "platform/Process.h"
#include "platform/Sound.h"
#include "platform/World.h"
#include "scenes/OfficePanels.h"
#include "scenes/Scenes.h"
#include "shell/SoundSettings.h"
#include "simulation/EmployeeStats.h"
#include "simulation/RevenueManager.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

// ---- notice and sound ---------------------------------------------------------------------------

Toast* Toast::current = nullptr;
// The newest toast takes over `current` as soon as it is built, so a notice can arrive before
// Awake has run. Show checks both parts for null for that reason.
Toast::Toast() {
    current = this;
}
// BuildHome adds the text and the canvas group before the Toast component, so both exist by the
// time they are looked up. Alpha 0 keeps the notice out of sight until the first Show.
void Toast::Awake() {
    toast_Text = Node().GetComponentInChildren<df::Text>();
    _canvasGroup = Node().GetComponentInChildren<df::CanvasGroup>();
    if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}
// Clears the pointer only while it still names this toast; destroying an older toast must not cut
// off a newer one.
void Toast::OnDestroy() {
    if (current == this) current = nullptr;
}
// The delay is not counted down here, so a notice stays up until Hide is called or another message
// replaces its text.
void Toast::Show(const std::string& message, float) {
    if (toast_Text) toast_Text->text = message;
    if (_canvasGroup) _canvasGroup->alpha = 1.0f;
}
void Toast::Hide() {
    if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}
// With no toast alive the message is dropped, so game code can call this without checking that the
// home scene was built.
void Toast::ShowNotice(const std::string& message, float hideDelay) {
    if (current) current->Show(message, hideDelay);
}

bool SoundSettings::initialized = false;
df::SoundSource* SoundSettings::BGSound = nullptr;
df::SoundSource* SoundSettings::BeepSound = nullptr;
df::SoundSource* SoundSettings::SuccessSound = nullptr;
df::SoundSource* SoundSettings::ColorCompleteSound = nullptr;
void SoundSettings::Start() {}
// The sources are null until BuildHome creates them, and a null source simply stays silent.
void SoundSettings::Play(df::SoundSource* source) {
    if (source) source->Play();
}

namespace {
// These statics outlive a df::Process, while the nodes they point to do not. BuildHome takes a
// non-null BeepSound to mean the persistent nodes exist, so a pointer left from an earlier process
// would leave the next one without sounds and toast.
df::ResetAtProcessStart resetStandIns([] {
    Toast::current = nullptr;
    SoundSettings::BeepSound = SoundSettings::SuccessSound = nullptr;
    RevenueManager::MoneyUpdated = false;
});
}  // namespace

// ---- money and employees ------------------------------------------------------------------------

bool RevenueManager::MoneyUpdated = false;
int RevenueManager::GetRevenue() {
    return PrefsManager::Store().GetInt(Keys::Revenue, Keys::kStartingRevenue);
}
// A cost is passed as a negative amount and the total may fall below zero: 50 with -60 stores -10
// and shows the loss notice. The total is stored before the notice and the flag, so whoever reacts
// to either reads the new sum.
void RevenueManager::AddRevenue(int val) {
    const int n = GetRevenue() + val;
    PrefsManager::Store().SetInt(Keys::Revenue, n);
    if (n < 0) Toast::ShowNotice("Business going in loss");
    MoneyUpdated = true;
}
void RevenueManager::Start() {}
void RevenueManager::Update() {}

// An employee with no stored level reads as 0 here, while SetMotivationLevel starts from 0.5 in
// that case.
float EmployeeStats::GetMotivationLevel(int id) {
    return PrefsManager::Store().GetFloat(Keys::Motivation(id), 0.0f);
}
float EmployeeStats::GetSkillsLevel(int id) {
    return PrefsManager::Store().GetFloat(Keys::Skill(id), 0.0f);
}
int EmployeeStats::GetSalary(int id) {
    return PrefsManager::Store().GetInt(Keys::Salary(id), 30);
}
// `value` is a change, not the new level: it is added to the stored level, or to 0.5 when none is
// stored. The sum is not clamped, so bonuses can lift it past 1 and losses can take it below 0.
// For example, 0.3 with -0.15 stores 0.15, which is under the 0.2 limit and brings up the resign
// panel.
void EmployeeStats::SetMotivationLevel(float value, int id) {
    MotivationLevel = PrefsManager::Store().GetFloat(Keys::Motivation(id), 0.5f) + value;
    PrefsManager::Store().SetFloat(Keys::Motivation(id), MotivationLevel);
    if (MotivationLevel <= 0.2f) {
        // The desk is selected before the panel opens, so the id already names this employee when
        // the panel appears.
        DeskManager::lastSelectedDeskId = id;
        if (auto* ui = GetWorld().FindObjectOfType<UIManager>()) ui->ShowResignPanel();
    }
}
// Adds a change in the same way as SetMotivationLevel, but a low skill has no further effect.
void EmployeeStats::SetSkillsLevel(float value, int id) {
    SkillsLevel = PrefsManager::Store().GetFloat(Keys::Skill(id), 0.5f) + value;
    PrefsManager::Store().SetFloat(Keys::Skill(id), SkillsLevel);
}
// Draws a salary from 30 to 99, both included, and charges it to the revenue at once, so a hire
// can itself set off the loss notice.
void EmployeeStats::SetInitialSalary(int id) {
    const int s = df::Process::Current().Rng().RangeInclusive(30, 99);
    PrefsManager::Store().SetInt(Keys::Salary(id), s);
    RevenueManager::AddRevenue(-s);
}
// Raises the stored salary, or the default of 30, by 20 to 49: a salary of 60 ends between 80 and
// 109. Nothing is charged to the revenue here.
void EmployeeStats::IncrementSalary(int id) {
    PrefsManager::Store().SetInt(Keys::Salary(id),
                                 GetSalary(id) + df::Process::Current().Rng().RangeInclusive(20, 49));
}
void EmployeeStats::ResignEmoplyee(int) {}
void EmployeeStats::LateUpdate() {}

bool EmployeeMovementController::InState(const char* name) const {
    return controller && controller->CurrentStateName() == name;
}
// Leaves the seated idle state, with the room choosing between talking and typing. In another
// state, or without a controller, it changes no flag and returns false.
bool EmployeeMovementController::SitIdle_TypingOrTalking() {
    if (!InState("Sit_Idle")) return false;
    controller->SetBool(Room == CurrentRoom::Conference ? "Talking" : "Typing", true);
    controller->SetBool("Sit_Idle", false);
    return true;
}
// A busy employee is left alone. Otherwise MyState becomes Typing even when the animation is not
// in Sit_Idle yet, because the result of the call is not looked at.
void EmployeeMovementController::StartTypingAnimation() {
    if (isPerformingTask) return;
    MyState = CurrentState::Typing;
    SitIdle_TypingOrTalking();
}
// BuildOffice adds the animation controller before this component, so it is there to be found.
// Until this has run, InState answers false.
void EmployeeMovementController::OnEnable() {
    controller = Node().GetComponent<df::AnimationController>();
}
void EmployeeMovementController::OnDisable() {}
void EmployeeMovementController::Start() {}

// ---- office ---------------------------------------------------------------------------------------

void OfficeManager::Start() {
    // The level must be read first, since InitializeOffice takes the number of desks from it.
    PrefsManager::Level = PrefsManager::Get_OfficeLevel();
    InitializeOffice();
}
// Brings the scene in line with the store. BuildOffice leaves desks, parts and employees inactive,
// so this only has to switch on what is owned. Levels 1 and 2 have five slots and other values
// two; the check against Desks keeps a shorter list from being overrun.
void OfficeManager::InitializeOffice() {
    const int n = (PrefsManager::Level == 1 || PrefsManager::Level == 2) ? 5 : 2;
    for (int i = 0; i < n && static_cast<size_t>(i) < Desks.size(); ++i) {
        DeskManager* d = Desks[static_cast<size_t>(i)];
        if (PrefsManager::Get_DeskID(i) == 1) d->Node().SetActive(true);
        // The child numbers rely on the order in which BuildOffice adds the parts: chair,
        // keyboard, computer.
        if (PrefsManager::Get_Chair_Id(i) == 1) d->Node().Child(0)->SetActive(true);
        if (PrefsManager::Get_Keyboard_Id(i) == 1) d->Node().Child(1)->SetActive(true);
        if (PrefsManager::Get_Computer_Id(i) == 1) d->Node().Child(2)->SetActive(true);
        auto* stats = d->Employee->GetComponent<EmployeeStats>();
        if (PrefsManager::Get_Employee_Id(i) == 1) {
            d->Employee->SetActive(true);
            stats->MotivationLevelBar->fillAmount = EmployeeStats::GetMotivationLevel(i);
            stats->MotivationLevelBar->Node().SetActive(true);
        } else {
            // The bar hangs under the scene root, not under the employee, so an inactive employee
            // does not hide it.
            stats->MotivationLevelBar->Node().SetActive(false);
        }
    }
}

void UIManager::Start() {
    manager = GetWorld().FindObjectOfType<OfficeManager>();
    if (NoofPrjectstext) NoofPrjectstext->text = std::to_string(PrefsManager::Get_Current_Projects_count());
}
// Expects the panel's first child to hold the project name. Each call adds one to the stored
// RateCount, even if the panel is already open.
void UIManager::ShowProjectCompletionPanel(const std::string& proj_name) {
    if (auto* text = ProjectCompletionPanel->Child(0)->GetComponent<df::Text>()) text->text = proj_name;
    ProjectCompletionPanel->SetActive(true);
    PrefsManager::Store().SetInt(Keys::RateCount, PrefsManager::Store().GetInt(Keys::RateCount, 0) + 1);
    SoundSettings::Play(SoundSettings::BeepSound);
    // Shows the count as it is stored now, so a caller has to update it before calling.
    NoofPrjectstext->text = std::to_string(PrefsManager::Get_Current_Projects_count());
}
void UIManager::ShowResignPanel() {
    if (!ResignPanel->ActiveSelf()) ResignPanel->SetActive(true);
}

// ---- scenes ---------------------------------------------------------------------------------------

namespace {

// Indexed by slot, so an office can have at most as many slots as there are names.
const char* const kNames[] = {"Ava Stone", "Ben Ortiz", "Cleo Hart", "Dev Patel", "Eli Moreau"};

void BuildHome(df::Scene& scene) {
    df::SceneNode& start = scene.root->AddChild("StartBusiness");
    // The level is read when the button is pressed, not when the scene is built, so a level stored
    // after the home screen opened still counts. A level outside 0 to 2 loads nothing, which also
    // keeps the index within the array.
    start.AddComponent<df::Button>().onClick = [] {
        PrefsManager::Level = PrefsManager::Get_OfficeLevel();
        const char* const scenes[] = {"Office1", "Office2", "Office3"};
        if (PrefsManager::Level >= 0 && PrefsManager::Level <= 2)
            df::World::Current().LoadScene(scenes[PrefsManager::Level]);
    };
    // The nodes below live under the persistent root and are made once per process. Without this
    // return, coming back to the home scene would add a second set of sounds and another toast.
    if (SoundSettings::BeepSound) return;
    df::SceneNode& persistent = df::World::Current().PersistentRoot();
    auto sound = [&](const char* label) {
        return &persistent.AddChild(label).AddComponent<df::SoundSource>(label, nullptr);
    };
    SoundSettings::BeepSound = sound("BeepSound");
    SoundSettings::SuccessSound = sound("SuccessSound");
    df::SceneNode& toast = persistent.AddChild("Toast");
    toast.AddComponent<df::Text>();
    toast.AddComponent<df::CanvasGroup>();
    toast.AddComponent<Toast>();
}

// Builds the objects first and leaves their state to OfficeManager::Start, which reads the store.
// Bars, employees and desks are siblings under the root, tied together by pointers and by the slot
// number in their names.
void BuildOffice(df::Scene& scene, int slots) {
    df::SceneNode& root = *scene.root;
    df::SceneNode& canvas = root.AddChild("Canvas");
    canvas.AddComponent<df::Canvas>();
    UIManager& ui = canvas.AddComponent<UIManager>();
    ui.NoofPrjectstext = &canvas.AddChild("NoofPrjectstext").AddComponent<df::Text>();
    ui.date = &canvas.AddChild("date").AddComponent<df::Text>();
    OfficeManager& office = root.AddChild("Office").AddComponent<OfficeManager>();
    for (int i = 0; i < slots; ++i) {
        const std::string id = std::to_string(i);
        df::SceneNode& bar = root.AddChild("MotivationBar" + id);
        df::SceneNode& employee = root.AddChild("Employee" + id);
        employee.SetActive(false);
        auto& stats = employee.AddComponent<EmployeeStats>();
        stats.EmployeeName = kNames[i];
        stats.MotivationLevelBar = &bar.AddComponent<df::Image>();
        employee.AddComponent<df::AnimationController>(df::EmployeeAnimationGraph());
        employee.AddComponent<EmployeeMovementController>().Employee_id = i;
        df::SceneNode& desk = root.AddChild("Desk" + id);
        for (const char* part : {"Chair", "Keyboard", "Computer"}) desk.AddChild(part).SetActive(false);
        auto& dm = desk.AddComponent<DeskManager>();
        dm.Desk_ID = i;
        dm.Employee = &employee;
        desk.SetActive(false);
        // Pushed in slot order, so the position in Desks equals Desk_ID; InitializeOffice uses one
        // index for both the desk and its store keys.
        office.Desks.push_back(&dm);
    }
    BuildOfficePanels(canvas, ui, slots);
}

}  // namespace

// The slot counts have to agree with InitializeOffice, which expects two desks at level 0 and five
// at levels 1 and 2.
void RegisterScenes(df::World& world) {
    world.RegisterScene("HomeScene", BuildHome);
    world.RegisterScene("Office1", [](df::Scene& s) { BuildOffice(s, 2); });
    world.RegisterScene("Office2", [](df::Scene& s) { BuildOffice(s, 5); });
    world.RegisterScene("Office3", [](df::Scene& s) { BuildOffice(s, 5); });
}

// The scenes are registered first because the home scene is loaded by name.
void StartGame(df::World& world) {
    RegisterScenes(world);
    world.LoadSceneNow("HomeScene");
}
