#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"
#include "platform/core/Routine.h"

namespace df {
class Text;
}

namespace df::game {

// The company's money and the office's money counter. Every income and expense goes through
// AddRevenue; the counter counts its display to the new amount in a tenth of a second.
class RevenueManager : public df::Behaviour {
public:
    df::Text* Revenue = nullptr;
    int current_Revenue = 0;
    int max_Revenue = 0;
    float duration = 0.1f;
    static df::PerWorld<bool> MoneyUpdated;

    static int GetRevenue();
    static void AddRevenue(int val);

    void Start() override;
    void Update() override;

private:
    df::Routine CountToMoney();
};

}  // namespace df::game
