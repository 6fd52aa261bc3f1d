#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
class Image;
class Text;
}  // namespace df

namespace df::game {

// The details panel of the selected employee (the one of lastSelectedDeskId): name, picture,
// motivation and skills, salary, and the current projects with an assign control on each project
// the employee is not yet on. Row i of ProjectsContent: child 0 the body, whose child 0 is the
// assign control and child 1 the project name; the row node is named after the project id.
class EmployeeDetails : public df::Behaviour {
public:
    df::SceneNode* ProjectsContent = nullptr;
    df::Image* Motivation = nullptr;
    df::Image* Skills = nullptr;
    df::Text* EmployeeName = nullptr;
    df::Text* Salary = nullptr;
    df::Image* Pic = nullptr;
    // Sprite names, one per desk id.
    std::vector<std::string> pics;

    void AssignProject();
    void GiveBonus();
    void GiveIncrement();
    void PaySalary(int emp_id);
    void DismissEmpployee();

    // Refills the panel each time it opens.
    void OnEnable() override;

private:
    void Refresh();
    void FillProjects(int selected);
    void FillEmployee(int selected);
    void ShowMotivation(int deskId);
};

}  // namespace df::game
