#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace df {
class Button;
class SceneNode;
class Text;
}  // namespace df

namespace df::game {

class UIManager;

// The first session's guide: a card that names the next step of the game's loop and a ring on what
// takes it (a control, or a desk in the office). Each step is done when the store shows it done,
// so a player who finds the way alone is never asked for what is already there. Once finished or
// skipped it never returns; a new company starts it again.
class Guide : public df::Behaviour {
public:
    enum class Step { BuyDesk, EquipDesk, Hire, TakeProject, Assign, Watch, Done };

    // The card (Guide) with its text (Guide/Text) and its skip control (Guide/Skip).
    df::SceneNode* Card = nullptr;
    df::Text* Text = nullptr;
    // The ring: a node drawn over every panel, moved onto the target each frame.
    df::SceneNode* Pointer = nullptr;
    UIManager* ui = nullptr;
    // How many desk slots the office has.
    int slots = 2;

    void Start() override;
    void LateUpdate() override;
    void Skip();

    // The step the store is at, for the console and the tests.
    Step Current() const { return step_; }
    static std::string Describe(Step step);

private:
    // Moves on over every step the store already shows done, and remembers how far it got.
    void CatchUp();
    bool StepDone(Step step);
    // Where the player should press for the step, in screen pixels; none when there is nothing to
    // press (watching the money come in).
    std::optional<glm::vec2> Target() const;
    std::optional<glm::vec2> ControlCentre(const std::string& name) const;
    std::optional<glm::vec2> ControlCentre(const df::SceneNode* node) const;
    // Something in the UI takes a press there and it is not a control, or the ring there would
    // cross a panel drawn over what it marks.
    bool Blocked(glm::vec2 screenPoint) const;
    // The ring round the point reaches into a panel that is drawn over the marked control (over the
    // whole HUD and the office when no control is marked).
    bool RingUnderPanel(glm::vec2 screenPoint, const df::Button* marked) const;
    std::optional<glm::vec2> DeskCentre(int slot) const;
    // The first shown control of that name in the rows of a panel's project list.
    std::optional<glm::vec2> FirstInRows(const df::SceneNode* panel, const std::string& control) const;
    void PlacePointer(glm::vec2 screenPoint);
    void Show(bool shown);
    // The node of that name, as World::FindNode finds it.
    df::SceneNode* Find(const std::string& name) const;

    Step step_ = Step::BuyDesk;
    std::optional<Step> described_;
    // What the guide found in the UI, kept while the UI and the screen stand as they were: most
    // frames nobody touches anything, and the hit test and the searches walk the whole tree.
    struct Found {
        uint64_t ui = UINT64_MAX;
        glm::vec2 screen{-1.0f};
        std::vector<std::pair<std::string, df::SceneNode*>> nodes;
        std::vector<std::pair<const df::SceneNode*, std::optional<glm::vec2>>> centres;
        std::vector<std::pair<glm::vec2, bool>> blocked;
        // Where the ring was put, on the UI it was put on (its own move included).
        std::optional<glm::vec2> placed;
        uint64_t placedOn = UINT64_MAX;
    };
    mutable Found found_;
    // Forgets what was found when the UI or the screen changed since.
    void Refresh() const;
};

}  // namespace df::game
