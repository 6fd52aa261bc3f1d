#pragma once
#include <string>

namespace df::game {

// Every key of the game's store, in one place. The texts are the stored data's contract: a store
// written by one version must read back in the next, so they never change, odd spellings included.
namespace Keys {

inline const std::string Level = "Level";
inline const std::string ProjectNumber = "ProjectNumber";
inline const std::string ProjectIds = "Project_Ids:";
inline const std::string Ranking = "Ranking";
inline const std::string Value = "Value";
inline const std::string Revenue = "Revenue";
inline const std::string RateCount = "RateCount";
inline const std::string Rate = "Rate";
inline const std::string Volume = "Volume";

inline std::string DeskId(int slot) {
    return "Desk_Id:" + std::to_string(slot);
}
inline std::string ChairId(int slot) {
    return "Chair_Id:" + std::to_string(slot);
}
inline std::string KeyboardId(int slot) {
    return "Keyboard_Id:" + std::to_string(slot);
}
inline std::string ComputerId(int slot) {
    return "Computer_Id:" + std::to_string(slot);
}
inline std::string EmployeeId(int slot) {
    return "Employee_Id:" + std::to_string(slot);
}
inline std::string Motivation(int slot) {
    return "Motivation:" + std::to_string(slot);
}
inline std::string Skill(int slot) {
    return "Skill:" + std::to_string(slot);
}
inline std::string Salary(int slot) {
    return "Salary:" + std::to_string(slot);
}
inline std::string EmployeeDays(int slot) {
    return "Employee" + std::to_string(slot) + ",Days:";
}
inline std::string EmployeeProject(int slot) {
    return "EmployeeProject:" + std::to_string(slot);
}
inline std::string ProjectPrice(int project) {
    return "ProjectPrice:" + std::to_string(project);
}
inline std::string ProjectTimeline(int project) {
    return "Project:" + std::to_string(project) + " timeline";
}
inline std::string ProjectCurrentTimeline(int project) {
    return "Project:" + std::to_string(project) + " current_timeline";
}

// The player's settings and the company's history sit beside the rules' keys under prefixes no
// rule key starts with, so they can never collide with them.
namespace Settings {
inline const std::string MusicVolume = "Settings.MusicVolume";
inline const std::string EffectsVolume = "Settings.EffectsVolume";
inline const std::string UiScale = "Settings.UiScale";
inline const std::string Fullscreen = "Settings.Fullscreen";
inline const std::string ReducedMotion = "Settings.ReducedMotion";
// 0 adapts the picture to the device, 1 always the sharpest, 2 always the cheapest.
inline const std::string Quality = "Settings.Quality";
}  // namespace Settings

namespace History {
// How many records were ever written; record n lives in slot n % the bound.
inline const std::string Count = "History.Count";
inline std::string Record(int slot) {
    return "History.Record:" + std::to_string(slot);
}
}  // namespace History

// The first session's guide: 1 once it is finished or skipped; how far it got; the project whose
// end it waits for.
namespace Guide {
inline const std::string Done = "GuideDone";
inline const std::string Step = "Guide.Step";
inline const std::string Project = "Guide.Project";
}  // namespace Guide

// Defaults that more than one reader relies on.
constexpr int kStartingRevenue = 6000;
constexpr int kStartingRanking = 65565;
constexpr float kDefaultVolume = 0.3f;

}  // namespace Keys

}  // namespace df::game
