/*
 * Passes a press to the linked desk's handler, if any.
 */
#include "office/EmployeeClick.h"

#include "office/DeskManager.h"

namespace df::game {

void EmployeeClick::OnMouseDown() {
    if (Desk) Desk->OnMouseDown();
}

}  // namespace df::game
