#include "office/EmployeeClick.h"

#include "office/DeskManager.h"

void EmployeeClick::OnMouseDown() {
    if (Desk) Desk->OnMouseDown();
}
