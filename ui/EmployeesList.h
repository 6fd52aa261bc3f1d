#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
class Text;
class Image;
}  // namespace df

namespace df::game {

class OfficeManager;

// The employees sliding panel's list. EmployeesContent holds one card per desk slot of the office,
// card i at child position i showing the employee of desk i; a card is active only while its
// employee works here, so the active cards are the staff in desk order. The shown cards close up
// into one centred row. Kept up to date every frame while the panel is open: the staff tick, a
// bonus or a project finishing shows at once, and a closed panel costs nothing.
class EmployeesList : public df::Behaviour {
public:
    struct Card {
        df::SceneNode* node = nullptr;
        df::Text* EmployeeName = nullptr;
        df::Text* Desk = nullptr;
        df::Image* Motivation = nullptr;
        df::Text* MotivationValue = nullptr;
        df::Image* Skills = nullptr;
        df::Text* SkillsValue = nullptr;
        df::Text* Project = nullptr;
    };

    // Seen instead of the list while nobody works here.
    df::SceneNode* NoEmployees = nullptr;
    std::vector<Card> Cards;  // index = desk slot
    float CardSpacing = 180.0f;
    // On a screen narrower than high the cards stand in rows of this many, RowSpacing apart.
    int UprightColumns = 0;
    float RowSpacing = 360.0f;
    // An idle employee's line is quieter than one at work.
    glm::vec4 WorkColour{1.0f};
    glm::vec4 IdleColour{1.0f};

    void OnEnable() override;
    void Update() override;

    void Refresh();
    // A press on a card is a press on that employee's desk, refusals included.
    void Press(int slot);

    // What a card says of a level and of the work: "80%", "Angry Fans 8", "Angry Fans 8 +2", "idle".
    static std::string Percent(float level);
    static std::string CurrentWork(const std::string& assigned);

private:
    bool SlotFilled(int slot) const;
    void Fill(const Card& card, int slot);
    OfficeManager* office_ = nullptr;
};

}  // namespace df::game
