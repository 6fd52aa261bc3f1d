/*
 * Keeps the money in the preference store and animates a label towards it. AddRevenue is static
 * and knows no counter, so it stores the sum and raises MoneyUpdated; the next Update clears the
 * flag and starts a routine that rewrites the label frame by frame.
 */
#include "simulation/RevenueManager.h"

#include <charconv>
#include <string>

#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"
#include "ui/Toast.h"

namespace df::game {

df::PerWorld<bool> RevenueManager::MoneyUpdated{false};

namespace {

std::string Shown(int amount) {
    return std::to_string(amount) + "$";
}

// The counter's own text, without its "$"; the counter only ever writes whole numbers there.
int ParseShown(const std::string& text) {
    // "-250$" gives -250, since from_chars accepts a minus sign; empty text leaves 0.
    std::string digits;
    for (char c : text)
        if (c != '$') digits += c;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}
}  // namespace

int RevenueManager::GetRevenue() {
    return PrefsManager::Store().GetInt(Keys::Revenue, Keys::kStartingRevenue);
}

void RevenueManager::AddRevenue(int val) {
    // The sum saturates instead of overflowing, and a debt is stored as a negative amount.
    const int n = SaturatingInt::Add(GetRevenue(), val);
    PrefsManager::Store().SetInt(Keys::Revenue, n);
    if (n < 0) Toast::ShowNotice("Business going in loss", 1.5f);
    MoneyUpdated = true;
}

void RevenueManager::Start() {
    if (Revenue) Revenue->text = Shown(GetRevenue());
}

void RevenueManager::Update() {
    if (!MoneyUpdated) return;
    // Several changes before one Update share a single count.
    MoneyUpdated = false;
    StartRoutine(CountToMoney());
}

df::Routine RevenueManager::CountToMoney() {
    // Starting from the displayed number avoids a jump when a count is still under way.
    const int start = Revenue ? ParseShown(Revenue->text) : GetRevenue();
    current_Revenue = start;
    max_Revenue = GetRevenue();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float t = elapsed / duration;
        // Interpolated in single precision, then cut toward zero.
        const float shown =
            static_cast<float>(start) + (static_cast<float>(max_Revenue) - static_cast<float>(start)) * t;
        // From 100 to 200, at 0.05 of 0.1 seconds, t is 0.5 and the label shows 150.
        current_Revenue = SaturatingInt::FromFloat(shown);
        if (Revenue) Revenue->text = Shown(current_Revenue);
        co_await df::WaitNextFrame();
        elapsed += GetWorld().Time().deltaTime;
    }
    // The loop ends without drawing t = 1, and float cannot hold every large int, so the exact
    // amount is written here.
    current_Revenue = max_Revenue;
    if (Revenue) Revenue->text = Shown(current_Revenue);
}

}  // namespace df::game
