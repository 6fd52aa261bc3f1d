#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "support/Office.h"

using namespace df::game;

namespace {

// Closer than this, two people read as walking into each other.
constexpr float kPersonal = 0.4f;
// Within this of its seat an employee is where the scene placed it.
constexpr float kAtSeat = 0.01f;

struct Footprint {
    std::string name;
    glm::vec2 min, max;
    const df::SceneNode* chair;  // the chair object, or null for a desk
};

// The floor's plane box of a box on a node, as the scene stands.
Footprint BoxOn(const df::SceneNode& node, glm::vec3 center, glm::vec3 size, const df::SceneNode* chair) {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 s((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
        const glm::vec3 p = glm::vec3(node.LocalToWorld() * glm::vec4(center + s * size, 1.0f));
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    return {node.Name(), lo, hi, chair};
}

// An office with all five desks staffed and at work, for a game hour in which the player sends
// everyone to the planner and someone to the dispenser now and then: the third office (the busiest,
// with the walks between its rooms) and the second, each with its own seed.
using Case = std::tuple<int, uint64_t>;  // office level, seed

struct PersonalDistance : ::testing::TestWithParam<Case> {
    Office o{std::get<1>(GetParam())};
    std::vector<EmployeeMovementController*> staff;
    std::vector<Footprint> furniture;

    void SetUp() override {
        for (int slot = 0; slot < 5; ++slot) {
            o.Own(slot, Office::kEquipped | Office::kHired);
            o.store().SetString(Keys::EmployeeProject(slot), "1,");
        }
        o.store().SetString(Keys::ProjectIds, "1,");
        o.store().SetInt(Keys::ProjectTimeline(1), 100000000);
        o.Open(std::get<0>(GetParam()));
        for (int slot = 0; slot < 5; ++slot) {
            staff.push_back(o.desk(slot).Employee->GetComponent<EmployeeMovementController>());
            const df::SceneNode& desk = o.desk(slot).Node();
            const auto* box = desk.GetComponent<df::BoxCollider>();
            furniture.push_back(BoxOn(desk, box->center, box->size, nullptr));
        }
        // Every chair of the scene, at the desks and round the conference table.
        for (const EmployeeMovementController* e : staff)
            for (const df::SceneNode* chair : {e->Dev_Chair, e->Conf_Chair}) {
                if (!chair) continue;
                const auto* f = chair->GetComponent<df::NavMeshObstacle>();
                ASSERT_NE(f, nullptr) << chair->Name();
                furniture.push_back(BoxOn(*chair, f->center, f->size, chair));
            }
    }

    static glm::vec2 At(const EmployeeMovementController& e) {
        const glm::vec3 p = e.Node().Position();
        return {p.x, p.z};
    }
    static bool AtOwnSeat(const EmployeeMovementController& e) {
        for (const df::SceneNode* seat : {e.Chair, e.ConferenceChair}) {
            if (!seat) continue;
            const glm::vec3 s = seat->Position();
            if (glm::length(At(e) - glm::vec2(s.x, s.z)) < kAtSeat) return true;
        }
        return false;
    }
    static bool OwnChair(const EmployeeMovementController& e, const Footprint& f) {
        return f.chair && (f.chair == e.Dev_Chair || f.chair == e.Conf_Chair);
    }
};

TEST_P(PersonalDistance, NobodyComesTooCloseOrWalksThroughFurnitureInAStaffedHour) {
    struct Press {
        double at;
        df::Key key;
    };
    const Press presses[] = {{60.0, df::Key::Alpha1},   {300.0, df::Key::Alpha2},  {700.0, df::Key::Alpha1},
                             {702.5, df::Key::Alpha2},  {1500.0, df::Key::Alpha1}, {2100.0, df::Key::Alpha2},
                             {2400.0, df::Key::Alpha1}, {3000.0, df::Key::Alpha1}, {3006.0, df::Key::Alpha1}};
    const double start = o.world->Time().time;
    size_t nextPress = 0;
    float closest = 1e9f;
    float walked = 0.0f;
    int gatherings = 0;
    std::vector<glm::vec2> last;
    for (const auto* e : staff) last.push_back(At(*e));
    double gatherCheck = -1.0;
    std::vector<bool> reached(staff.size(), false);
    while (o.world->Time().time < start + 3600.0) {
        const double t = o.world->Time().time - start;
        if (nextPress < std::size(presses) && t >= presses[nextPress].at) {
            o.world->Script().PressKey(presses[nextPress].key);
            if (presses[nextPress].key == df::Key::Alpha1) {
                gatherCheck = t + 25.0;
                std::fill(reached.begin(), reached.end(), false);
            }
            ++nextPress;
        }
        o.Frames(1);
        for (size_t i = 0; i < staff.size(); ++i) {
            const EmployeeMovementController& a = *staff[i];
            walked += glm::length(At(a) - last[i]);
            last[i] = At(a);
            for (size_t j = i + 1; j < staff.size(); ++j) {
                const EmployeeMovementController& b = *staff[j];
                if (AtOwnSeat(a) && AtOwnSeat(b)) continue;
                const float d = glm::length(At(a) - At(b));
                closest = std::min(closest, d);
                ASSERT_GE(d, kPersonal) << "employees " << i << " and " << j << " at " << t << " s";
            }
            for (const Footprint& f : furniture) {
                if (OwnChair(a, f)) continue;
                const glm::vec2 p = At(a);
                ASSERT_FALSE(p.x > f.min.x && p.x < f.max.x && p.y > f.min.y && p.y < f.max.y)
                    << "employee " << i << " inside " << f.name << " at " << t << " s: " << p.x << ", "
                    << p.y;
            }
        }
        // Sent to the board together, everyone gets there and stands round it, each on a spot of
        // their own (the distance check above), none left behind on the way.
        if (gatherCheck > 0.0) {
            for (size_t i = 0; i < staff.size(); ++i) {
                const EmployeeMovementController& e = *staff[i];
                const df::SceneNode* board =
                    e.Room == CurrentRoom::Conference ? e.ConferencePlanner : e.Planner;
                const glm::vec3 b = board->Position();
                if (e.MyState == CurrentState::Planner && !e.agent->HasPath() &&
                    glm::length(At(e) - glm::vec2(b.x, b.z)) < 2.0f)
                    reached[i] = true;
                // Key 2 right after key 1 sends the first of them to the dispenser instead.
                if (e.MyState == CurrentState::Drinking) reached[i] = true;
            }
            if (t >= gatherCheck) {
                gatherCheck = -1.0;
                for (size_t i = 0; i < staff.size(); ++i)
                    EXPECT_TRUE(reached[i]) << "employee " << i << " by " << t << " s";
                ++gatherings;
            }
        }
    }
    EXPECT_EQ(gatherings, 5);
    // The hour was lived, not sat out: the staff walked to and fro.
    EXPECT_GT(walked, 200.0f);
    RecordProperty("closest", std::to_string(closest));
}

std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    return "Office" + std::to_string(std::get<0>(param.param) + 1) + "Seed" +
           std::to_string(std::get<1>(param.param));
}

INSTANTIATE_TEST_SUITE_P(Offices, PersonalDistance, ::testing::Values(Case{2, 1}, Case{2, 4}, Case{1, 2}),
                         CaseName);

}  // namespace
