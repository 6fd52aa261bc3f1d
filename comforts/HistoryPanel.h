#pragma once
#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
}

namespace df::game {

class LineChart;

// The office's History panel: the company's money and value over the last hour of office time as
// two line charts, or a line saying there is no history yet. An open panel follows new records.
class HistoryPanel : public df::Behaviour {
public:
    df::SceneNode* Panel = nullptr;
    df::SceneNode* Charts = nullptr;  // both charts, hidden while the history is empty
    df::SceneNode* Empty = nullptr;   // the line shown instead
    LineChart* Money = nullptr;
    LineChart* Value = nullptr;

    void Update() override;

    void ShowHistory();
    void HideHistory();

private:
    void Plot();
    int plotted_ = -1;  // the record count last plotted
};

}  // namespace df::game
