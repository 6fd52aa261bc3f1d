#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "office/DeskManager.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/ui/Ui.h"
#include "simulation/EmployeeStats.h"
#include "state/Keys.h"
#include "support/GameWorld.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

// An office scene of the real game, opened from the home screen as a player would, with helpers
// to set up owned desks before it opens and to read what the player sees.
//
//   Office o;
//   o.Own(0, Office::kEquipped | Office::kHired);
//   o.Open(0);
//   o.ClickDesk(0);
struct Office : GameWorld {
    using GameWorld::GameWorld;
    static constexpr int kDesk = 1, kEquipped = 2, kHired = 4;

    // Stores the slot as bought (and equipped, and hired) before the office opens.
    void Own(int slot, int what = kDesk) {
        store().SetInt(df::game::Keys::DeskId(slot), 1);
        if (what & kEquipped) {
            store().SetInt(df::game::Keys::ChairId(slot), 1);
            store().SetInt(df::game::Keys::KeyboardId(slot), 1);
            store().SetInt(df::game::Keys::ComputerId(slot), 1);
        }
        if (what & kHired) {
            store().SetInt(df::game::Keys::EmployeeId(slot), 1);
            store().SetFloat(df::game::Keys::Motivation(slot), 0.8f);
            store().SetFloat(df::game::Keys::Skill(slot), 0.6f);
            store().SetInt(df::game::Keys::Salary(slot), 60);
        }
    }

    // Opens the office of a level; after this the scene has started.
    void Open(int level) {
        StartOffice(level);
        Frames(1);
        sound().TakeNew();
    }

    df::game::UIManager& ui() const { return *world->FindObjectOfType<df::game::UIManager>(); }
    df::game::DeskManager& desk(int slot) const {
        return *world->FindNode("Desk" + std::to_string(slot))->GetComponent<df::game::DeskManager>();
    }
    df::game::EmployeeStats& employee(int slot) const {
        return *desk(slot).Employee->GetComponent<df::game::EmployeeStats>();
    }
    bool Shown(const std::string& name) const {
        const df::SceneNode* node = Find(name);
        return node && node->ActiveInHierarchy();
    }
    std::string Text(const std::string& name) const {
        const df::SceneNode* node = Find(name);
        const auto* text = node ? node->GetComponent<df::Text>() : nullptr;
        return text ? text->text : "<no text " + name + ">";
    }

    // What a press on the desk's click area runs (the scene's collider and camera are not involved).
    void ClickDesk(int slot) {
        desk(slot).OnMouseDown();
        Frames(1);
    }

    int money() { return store().GetInt(df::game::Keys::Revenue, df::game::Keys::kStartingRevenue); }
    void SetMoney(int amount) { store().SetInt(df::game::Keys::Revenue, amount); }
    std::string notice() const {
        return df::game::Toast::current && df::game::Toast::current->toast_Text
                   ? df::game::Toast::current->toast_Text->text
                   : "";
    }
    // The sources played since the last look.
    std::vector<std::string> sounds() {
        std::vector<std::string> labels;
        for (const auto& play : sound().TakeNew()) labels.push_back(play.source);
        return labels;
    }
    using Snapshot = std::map<std::string, df::MemoryPreferenceStore::Value, std::less<>>;
    Snapshot stored() { return static_cast<df::MemoryPreferenceStore&>(store()).Values(); }
};

inline const std::vector<std::string> kBeep{"BeepSound"};
inline const std::vector<std::string> kSuccess{"SuccessSound"};
inline const std::vector<std::string> kSilent{};
