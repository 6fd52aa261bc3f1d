/*
 * Each frame, turns the bar's fill into percent text and rewrites the label only when it differs.
 */
#include "comforts/FillPercent.h"

#include <string>

#include "platform/ui/Ui.h"
#include "ui/EmployeesList.h"

namespace df::game {

void FillPercent::LateUpdate() {
    if (!bar || !text) return;
    std::string shown = EmployeesList::Percent(bar->fillAmount);
    if (text->text != shown) text->text = std::move(shown);
}

}  // namespace df::game
