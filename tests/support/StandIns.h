#pragma once
#include <string>

class EmployeeMovementController;

// The animation state of layer 0 of an employee, as the stand-in animation keeps it.
void SetAnimationState(const EmployeeMovementController& employee, const std::string& state);
std::string AnimationState(const EmployeeMovementController& employee);
