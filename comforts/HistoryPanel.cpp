/*
 * Feeds the last hour of company records to two line charts and swaps them for a notice when there
 * are none. Opening plots once; after that a change in the record count triggers a new plot, but
 * only while the panel is visible.
 */
#include "comforts/HistoryPanel.h"

#include <string>
#include <vector>

#include "comforts/CompanyHistory.h"
#include "comforts/LineChart.h"
#include "comforts/SwitchPanel.h"
#include "platform/core/SceneNode.h"

namespace df::game {

namespace {
std::string MinuteLabel(int minute) {
    return "min " + std::to_string(minute);
}
}  // namespace

void HistoryPanel::Update() {
    if (Panel && Panel->ActiveInHierarchy() && CompanyHistory::Count() != plotted_) Plot();
}

void HistoryPanel::ShowHistory() {
    // Plotted before the panel opens, since Update skips a hidden panel and its charts may be out
    // of date.
    Plot();
    SwitchPanel(Panel, true);
}

void HistoryPanel::HideHistory() {
    SwitchPanel(Panel, false);
}

void HistoryPanel::Plot() {
    plotted_ = CompanyHistory::Count();
    const std::vector<HistoryRecord> hour = CompanyHistory::LastHour();
    if (Empty) Empty->SetActive(hour.empty());
    if (Charts) Charts->SetActive(!hour.empty());
    if (hour.empty()) return;
    std::vector<LineChart::Point> money, value;
    for (const HistoryRecord& r : hour) {
        // A record is where the company stood at the end of its minute.
        const float x = static_cast<float>(r.minute + 1);
        money.push_back({x, static_cast<float>(r.money)});
        value.push_back({x, static_cast<float>(r.value)});
    }
    // Labels use the same shift as x: records of minutes 5 to 64 read "min 6" to "min 65".
    const std::string first = MinuteLabel(hour.front().minute + 1);
    const std::string last = MinuteLabel(hour.back().minute + 1);
    if (Money) Money->Plot(money, first, last);
    if (Value) Value->Plot(value, first, last);
}

}  // namespace df::game
