#pragma once
#include "platform/core/Behaviour.h"

namespace df {
class Text;
}

namespace df::game {

// The office's working day: the project tick every second and the staff tick every four seconds.
class ProjectTimelineManager : public df::Behaviour {
public:
    df::Text* Ranking = nullptr;
    df::Text* Value = nullptr;
    int total_employyes = 0;

    ProjectTimelineManager();
    void Start() override;

    void UpdateTimeline();
    void CheckCompletionOfProject(int proj_id);
    void UpdateEmployeeStats();

private:
    void ShowStanding();
};

}  // namespace df::game
