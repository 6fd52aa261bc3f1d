// The inventory panel, the four purchases and the office upgrade.
#include <string>

#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "simulation/RevenueManager.h"
#include "state/PrefsManager.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace df::game {

namespace {

// Runs the shop: fills the inventory panel, sells desks and desk equipment, and moves the game to
// a bigger office. A purchase checks the balance first, then the target, and only then switches a
// node on, stores the position and takes the price. Refused or completed, it closes the panel
// through HideInventory. BuyForShopDesk wraps a purchase and uses equipped_ to decide whether the
// panel slides back in.
constexpr int kDeskPrice = 1000;
constexpr int kChairPrice = 1000;
constexpr int kKeyboardPrice = 200;
constexpr int kComputerPrice = 500;

bool HoldsDesk(const DeskManager* desk) {
    return desk && desk->NodePtr() && desk->Node().ActiveInHierarchy();
}

}  // namespace

// Accepts the -1 that DeskPositionOf gives for an unknown id and answers null. An entry in the
// list can itself be null, so callers check the result either way.
DeskManager* UIManager::DeskAt(int position) const {
    if (!manager || position < 0 || static_cast<size_t>(position) >= manager->Desks.size()) return nullptr;
    return manager->Desks[static_cast<size_t>(position)];
}

// Ids and list positions are separate numbers: selection works with Desk_ID, while the purchases
// store the position.
int UIManager::DeskPositionOf(int deskId) const {
    if (!manager) return -1;
    for (size_t j = 0; j < manager->Desks.size(); ++j)
        if (manager->Desks[j] && manager->Desks[j]->Desk_ID == deskId) return static_cast<int>(j);
    return -1;
}

void UIManager::ShowInventory(bool onlyDesk) {
    RememberDesk(InventorySlidingPanel);
    SlideIn(InventorySlidingPanel);
    HideEmployees();
    HideProjects();
    // Must follow the two hides, since SlideOut clears this flag each time.
    UIPanelVisible = true;
    if (InventoryContent) {
        // Child 0 is shown for a desk purchase, children 1 to 3 for equipment; later children are
        // left as they are.
        for (size_t i = 0; i < InventoryContent->ChildCount() && i < 4; ++i)
            InventoryContent->Child(i)->SetActive(i == 0 ? onlyDesk : !onlyDesk);
    }
    if (UpgradeOfficeButton) UpgradeOfficeButton->SetActive(false);
    if (PrefsManager::Level != 2 && manager) {
        bool full = true;
        // One null or inactive desk is enough to keep the upgrade button hidden.
        for (const DeskManager* desk : manager->Desks) full = full && HoldsDesk(desk);
        if (full && UpgradeOfficeButton) {
            UpgradeOfficeButton->SetActive(true);
            if (UpgradeOfficePrice && PrefsManager::Level == 0) UpgradeOfficePrice->text = "1500";
            if (UpgradeOfficePrice && PrefsManager::Level == 1) UpgradeOfficePrice->text = "5000";
        }
    }
    SoundSettings::Play(SoundSettings::BeepSound);
}

void UIManager::RefusePurchase(const std::string& message) {
    SoundSettings::Play(SoundSettings::BeepSound);
    Toast::ShowNotice(message);
    HideInventory();
}

void UIManager::PurchaseDeskButton() {
    if (RevenueManager::GetRevenue() < kDeskPrice)
        return RefusePurchase("Coins are less. Can not purchase this");
    const int slots = manager ? static_cast<int>(manager->Desks.size()) : 0;
    int free = -1;
    // Stops at the first position whose desk exists but is inactive: with 0 and 1 in use and 2
    // inactive, free becomes 2. Null entries are passed over.
    for (int j = 0; j < slots && free < 0; ++j)
        if (DeskAt(j) && !HoldsDesk(DeskAt(j))) free = j;
    if (free < 0) return RefusePurchase("No More Space In Office. Upgrade Office");
    DeskAt(free)->Node().SetActive(true);
    PrefsManager::Set_DeskID(free);
    RevenueManager::AddRevenue(-kDeskPrice);
    SoundSettings::Play(SoundSettings::SuccessSound);
    HideInventory();
}

// The member pointer picks which node of the desk is sold, and storeBought records it, so the
// three equipment buttons share one set of checks. A balance equal to the price is enough.
void UIManager::PurchaseEquipment(df::SceneNode* DeskManager::*item, int price, void (*storeBought)(int)) {
    if (RevenueManager::GetRevenue() < price) return RefusePurchase("Coins are less. Can not purchase this");
    const int found = DeskPositionOf(DeskManager::lastSelectedDeskId);
    const int j = found < 0 ? 0 : found;
    DeskManager* desk = DeskAt(j);
    if (!HoldsDesk(desk)) return RefusePurchase("Desk Not Available");
    df::SceneNode* node = desk->*item;
    if (!node) return RefusePurchase("Desk Not Available");
    if (node->ActiveInHierarchy()) return RefusePurchase("Already Avaiable At Desk");
    node->SetActive(true);
    storeBought(j);
    RevenueManager::AddRevenue(-price);
    SoundSettings::Play(SoundSettings::SuccessSound);
    HideInventory();
    // Reached only when every check has passed, so a refusal leaves the null set by
    // BuyForShopDesk.
    equipped_ = desk;
}

void UIManager::BuyForShopDesk(void (UIManager::*purchase)()) {
    // Clears the result of an earlier purchase, which would otherwise reopen the shop after a
    // refusal.
    equipped_ = nullptr;
    ActForPanelDesk(InventorySlidingPanel, [this, purchase] { (this->*purchase)(); });
    // A desk with more to buy keeps its shop open: the player buys chair, keyboard and computer
    // in one visit. It reopens where it stood, without a sound of its own.
    if (!equipped_ || Lacks(*equipped_).empty()) return;
    // The purchase has already slid the panel out and cleared UIPanelVisible, so both are restored
    // here.
    SlideIn(InventorySlidingPanel);
    UIPanelVisible = true;
}

// A null node counts as missing, like an inactive one. With only the chair active the result is "a
// keyboard, a computer".
std::string UIManager::Lacks(const DeskManager& desk) {
    std::string missing;
    const std::pair<const df::SceneNode*, const char*> items[] = {
        {desk.Chair, "a chair"}, {desk.Keyboard, "a keyboard"}, {desk.Computer, "a computer"}};
    for (const auto& [node, name] : items) {
        if (node && node->ActiveInHierarchy()) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    return missing;
}

void UIManager::PurchaseChairButton() {
    PurchaseEquipment(&DeskManager::Chair, kChairPrice, &PrefsManager::Set_Chair_Id);
}

void UIManager::PurchaseKeyboardButton() {
    PurchaseEquipment(&DeskManager::Keyboard, kKeyboardPrice, &PrefsManager::Set_Keyboard_Id);
}

void UIManager::PurchaseComputerButton() {
    PurchaseEquipment(&DeskManager::Computer, kComputerPrice, &PrefsManager::Set_Computer_Id);
}

// The prices for levels 0 and 1 repeat the labels set in ShowInventory, so change them together.
// Any other level returns silently.
void UIManager::UpgradeOffice() {
    int price = 0;
    const char* scene = nullptr;
    if (PrefsManager::Level == 0) {
        price = 1500;
        scene = "Office2";
    } else if (PrefsManager::Level == 1) {
        price = 5000;
        scene = "Office3";
    } else {
        return;
    }
    if (RevenueManager::GetRevenue() < price) {
        Toast::ShowNotice("You Did Not Have Enough Money");
        return;
    }
    PrefsManager::UpgradeOfficeLevel();
    // Refreshes the level held in memory before the next scene loads.
    PrefsManager::Level = PrefsManager::Get_OfficeLevel();
    GetWorld().LoadScene(scene);
}

}  // namespace df::game
