#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
class Text;
}  // namespace df

namespace df::game {

class OfficeManager;
class DeskManager;

// The office scene's UI controller: every panel, HUD control and office action goes through it.
// Its operations live in several files by the feature they serve:
//   UIManager.cpp           set-up, completion panel, resignation panel
//   UIManagerProjects.cpp   project list, offers, sliding-panel hides
//   UIManagerStaff.cpp      details panel, hiring, resignation, dismissal, employees panel
//   UIManagerInventory.cpp  inventory and office upgrade
//   UIManagerPanels.cpp     back control, leave confirmation, rating prompt, open-panel query
class UIManager : public df::Behaviour {
public:
    df::Text* date = nullptr;
    df::SceneNode* ShowPanel = nullptr;
    df::SceneNode* HidePanel = nullptr;
    df::SceneNode* ProjectSlidingPanel = nullptr;
    df::SceneNode* EmployeesSlidingPanel = nullptr;
    df::SceneNode* InventorySlidingPanel = nullptr;
    df::SceneNode* InventoryContent = nullptr;
    df::SceneNode* HirePanel = nullptr;
    df::SceneNode* EmployeeDetailPanel = nullptr;
    df::SceneNode* WarningPanel = nullptr;
    df::SceneNode* AddProjectPanel = nullptr;
    df::SceneNode* ProjectCompletionPanel = nullptr;
    df::SceneNode* UpgradeOfficeButton = nullptr;
    df::SceneNode* ResignPanel = nullptr;
    df::SceneNode* RatePanel = nullptr;
    df::Text* UpgradeOfficePrice = nullptr;
    // Panels beside the rules; while one is open the office holds still as under the others.
    df::SceneNode* HistoryPanel = nullptr;
    df::SceneNode* SettingsPanel = nullptr;
    df::SceneNode* HelpPanel = nullptr;
    df::Text* NoofPrjectstext = nullptr;
    // The resignation panel's line naming the employee who asks.
    df::Text* ResignMessage = nullptr;
    // The completion panel's line with what the finished project pays.
    df::Text* Payout = nullptr;
    bool UIPanelVisible = false;
    OfficeManager* manager = nullptr;

    void Start() override;

    // Projects and completion.
    void ShowProjects();
    void HideProjects();
    void HideEmployees();
    void HideInventory();
    void ShowAddProjectPanel();
    void HideAddProjectPanel();
    void ShowProjectCompletionPanel(const std::string& proj_name);
    // Beside the name: the price the finished project is about to pay in.
    void ShowProjectPayout(int price);
    void HideProjectCompletionPanel();

    // Employee details.
    void ShowEmployeeDetailsPanel();
    void HideEmployeeDetailsPanel();

    // Hiring, resignation and dismissal.
    void showHirePanel();
    void hideHirePanel();
    void HireEmployee();
    void ShowEmployees();
    void ShowResignPanel();
    void ConfirmResign();
    void DismissEmployee();

    // Inventory and upgrade.
    void ShowInventory(bool onlyDesk);
    void PurchaseDeskButton();
    void PurchaseChairButton();
    void PurchaseKeyboardButton();
    void PurchaseComputerButton();
    void UpgradeOffice();

    // Back control, leave confirmation, rating prompt.
    void BackButton();
    void ShowWarningPanel();
    void HideWarningPanel();
    void WarningPanelYes();
    void Rate();
    void RatePanelOff();
    bool IsAnyPanelActive() const;

    // A desk's panel (details, hire offer, equipment) acts on the desk it was opened for, even
    // when a resignation request has rewritten lastSelectedDeskId meanwhile: its controls run
    // their operation through this.
    void ActForPanelDesk(const df::SceneNode* panel, const std::function<void()>& operation);
    // The resignation panel's answer: the employee whose request is shown leaves, and the next
    // request, if any, takes the panel.
    void AnswerResignation();
    // The shop's equipment row: buys for the desk the shop was opened for, and keeps the shop
    // open while that desk lacks more.
    void BuyForShopDesk(void (UIManager::*purchase)());
    // What the desk still lacks, as "a chair, a computer", or empty.
    static std::string Lacks(const DeskManager& desk);
    // The desk a desk's panel was opened for.
    int PanelDesk(const df::SceneNode* panel) const;
    // The employees waiting for an answer, the shown one first.
    const std::deque<int>& ResignRequests() const { return resignRequests_; }

private:
    // Opens or closes a panel with the click of a button.
    static void SetPanel(df::SceneNode* panel, bool open);
    // Sliding panels share one place on screen: in from HidePanel, out back to it.
    void SlideIn(df::SceneNode* panel);
    void SlideOut(df::SceneNode* panel);
    void Slide(df::SceneNode& panel, const glm::vec3& to, float seconds);
    // The desk at a position of the office's list, or null past its end.
    DeskManager* DeskAt(int position) const;
    // The first position whose desk has the id, or -1.
    int DeskPositionOf(int deskId) const;
    void RefusePurchase(const std::string& message);
    void PurchaseEquipment(df::SceneNode* DeskManager::*item, int price, void (*storeBought)(int));
    void RememberDesk(const df::SceneNode* panel);
    // Requests of employees who are no longer at their desk are void.
    void DropDepartedRequests();
    void ShowResignRequest();

    std::map<const df::SceneNode*, int> openedFor_;
    // The desk the last purchase equipped, if it went through.
    DeskManager* equipped_ = nullptr;
    std::deque<int> resignRequests_;
};

}  // namespace df::game
