#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace df {
class Image;
}

namespace df::game {

// The condition of one employee: motivation, skill and salary, kept in the store under the
// employee's id. Every employee node carries one.
class EmployeeStats : public df::Behaviour {
public:
    float MotivationLevel = 0.0f;
    float SkillsLevel = 0.0f;
    std::string EmployeeName;
    df::Image* MotivationLevelBar = nullptr;

    // The reads depend only on the id and the store.
    static float GetMotivationLevel(int emp_id);
    static float GetSkillsLevel(int emp_id);
    static int GetSalary(int emp_id);

    void SetMotivationLevel(float value, int emp_id);
    void SetSkillsLevel(float value, int emp_id);
    static void SetInitialSalary(int emp_id);
    static void IncrementSalary(int emp_id);
    void ResignEmoplyee(int emp_id);

    // Keeps the motivation bar over the employee.
    void LateUpdate() override;
};

}  // namespace df::game
