// The screen changing shape while the game runs: a window dragged upright, a phone turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "comforts/Settings.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Camera.h"
#include "platform/ui/Ui.h"
#include "support/GameWorld.h"
#include "ui/UIManager.h"

using namespace df::game;

namespace {

constexpr glm::vec2 kLandscape{1280.0f, 720.0f};
constexpr glm::vec2 kUpright{412.0f, 915.0f};  // a phone's page, in CSS pixels

// The window's and the page's shapes the layout is made for.
constexpr glm::vec2 kShapes[] = {{1280, 720}, {1920, 1080}, {800, 600}, {1000, 800},
                                 {720, 1280}, {412, 915},   {915, 412}};

bool RectsOverlap(const df::Rect& a, const df::Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.min + a.size, b.min + b.size);
    return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

glm::vec2 Centre(const df::Rect& r) {
    return r.min + r.size * 0.5f;
}

df::Rect RectOf(GameWorld& g, const std::string& name) {
    return df::ScreenRect(*g.Find(name), g.world->ScreenSize());
}

}  // namespace

TEST(ScreenShape, TheHudAndAnOpenPanelRearrangeLiveWhenTheScreenTurnsAndBack) {
    GameWorld g;
    g.world->SetScreenSize(kLandscape);
    g.StartOffice(1);
    auto& ui = *g.world->FindObjectOfType<UIManager>();
    ui.ShowProjects();
    g.Seconds(1.2);
    const df::Rect panel = RectOf(g, "ProjectSlidingPanel");
    EXPECT_NEAR(Centre(panel).x, 640.0f, 0.5f);
    // Landscape: the office's four controls in one row at the bottom edge.
    EXPECT_NEAR(RectOf(g, "ShowProjects").min.y, RectOf(g, "ShowAddProjectPanel").min.y, 0.01f);
    EXPECT_NEAR(RectOf(g, "ShowProjects").min.y, 10.0f, 0.01f);

    for (int turn = 0; turn < 2; ++turn) {
        g.world->SetScreenSize(kUpright);
        g.Frames(2);
        // Upright: a 2 x 2 grid, the side controls in a row over it, the top bar across the top.
        const df::Rect projects = RectOf(g, "ShowProjects"), offers = RectOf(g, "ShowAddProjectPanel");
        EXPECT_LT(offers.min.y + offers.size.y, projects.min.y);
        EXPECT_GT(offers.min.x, projects.min.x + projects.size.x);
        EXPECT_GT(RectOf(g, "ShowSettings").min.y, projects.min.y + projects.size.y);
        const df::Rect bar = RectOf(g, "TopBar");
        EXPECT_NEAR(bar.size.x, kUpright.x, 0.01f);
        EXPECT_NEAR(bar.min.y + bar.size.y, kUpright.y, 0.01f);
        // The open panel moved with its resting place, fits the width and stays open.
        const df::Rect shown = RectOf(g, "ProjectSlidingPanel");
        EXPECT_NEAR(Centre(shown).x, kUpright.x * 0.5f, 0.5f);
        EXPECT_LE(shown.size.x, kUpright.x + 0.01f);
        EXPECT_GT(shown.min.y, offers.min.y + offers.size.y);
        EXPECT_TRUE(ui.ProjectSlidingPanel->ActiveInHierarchy());

        g.world->SetScreenSize(kLandscape);
        g.Frames(2);
        EXPECT_NEAR(RectOf(g, "ShowProjects").min.y, RectOf(g, "ShowAddProjectPanel").min.y, 0.01f);
        EXPECT_NEAR(Centre(RectOf(g, "ProjectSlidingPanel")).x, 640.0f, 0.5f);
        EXPECT_NEAR(Centre(RectOf(g, "ProjectSlidingPanel")).y, Centre(panel).y, 0.5f);
    }
    // A panel closed while upright hides below the screen, whatever its shape.
    g.world->SetScreenSize(kUpright);
    g.Frames(2);
    ui.HideProjects();
    g.Seconds(1.0);
    g.world->SetScreenSize(kLandscape);
    g.Frames(2);
    const df::Rect hidden = RectOf(g, "ProjectSlidingPanel");
    EXPECT_LT(hidden.min.y + hidden.size.y, 0.0f);
}

// Upright, the camera widens and backs away so that every desk of the office is in the picture,
// between the top bar and the controls at the bottom; its sideways place stays the pan's.
TEST(ScreenShape, UprightTheCameraKeepsEveryDeskInViewAndLandscapeKeepsItsPose) {
    GameWorld g;
    g.world->SetScreenSize(kLandscape);
    g.StartOffice(1);
    df::SceneNode& cameraNode = *g.Find("MainCamera");
    auto& camera = *cameraNode.GetComponent<df::Camera>();
    const glm::vec3 landscape = cameraNode.Position();
    const glm::vec3 angles = cameraNode.EulerAngles();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);

    g.world->SetScreenSize(kUpright);
    g.Frames(1);
    EXPECT_GT(camera.fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(cameraNode.Position().x, landscape.x);
    camera.pixelSize = kUpright;
    const float top = RectOf(g, "TopBar").min.y;
    const df::Rect settings = RectOf(g, "ShowSettings");
    const float bottom = settings.min.y + settings.size.y;
    for (int slot = 0; slot < 5; ++slot) {
        const glm::vec3 desk = g.Find("Desk" + std::to_string(slot))->Position();
        for (float dx : {-0.5f, 0.5f}) {
            const glm::vec3 at = camera.WorldToScreenPoint(desk + glm::vec3(dx, 0.0f, 0.0f));
            EXPECT_GT(at.z, 0.0f) << slot;
            EXPECT_GE(at.x, 0.0f) << slot;
            EXPECT_LE(at.x, kUpright.x) << slot;
            EXPECT_GT(at.y, bottom) << slot;
            EXPECT_LT(at.y, top) << slot;
        }
    }

    g.world->SetScreenSize(kLandscape);
    g.Frames(1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
    EXPECT_NEAR(glm::distance(cameraNode.Position(), landscape), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(cameraNode.EulerAngles(), angles), 0.0f, 1e-3f);
}

namespace {

// The top of the office's controls at the bottom of the screen: the row of four, and upright the
// side controls' row over them.
float BottomControlsTop(GameWorld& g) {
    const glm::vec2 screen = g.world->ScreenSize();
    const df::Rect r = RectOf(g, screen.x < screen.y ? "SideControls" : "OfficeControls");
    return r.min.y + r.size.y;
}

}  // namespace

// A panel resting on the office keeps the money above it and the controls that switch panels below
// it in sight, whichever way the screen is held and at the largest UI scale too.
TEST(ScreenShape, ARestingPanelStandsBetweenTheTopBarAndTheControlsBelowAtEveryShape) {
    struct Opened {
        const char* name;
        void (*open)(UIManager&);
        void (*close)(UIManager&);
    };
    const Opened panels[] = {
        {"SettingsPanel", nullptr, nullptr},
        {"HistoryPanel", nullptr, nullptr},
        {"HelpPanel", nullptr, nullptr},
        {"AddProjectPanel", nullptr, nullptr},
        {"EmployeeDetailPanel", nullptr, nullptr},
        {"ProjectSlidingPanel", [](UIManager& ui) { ui.ShowProjects(); },
         [](UIManager& ui) { ui.HideProjects(); }},
        {"EmployeesSlidingPanel", [](UIManager& ui) { ui.ShowEmployees(); },
         [](UIManager& ui) { ui.HideEmployees(); }},
    };
    for (const glm::vec2 screen : kShapes) {
        for (int scale : {100, 150}) {
            GameWorld g;
            g.world->SetScreenSize(screen);
            g.StartOffice(1);
            Settings::SetUiScalePercent(*g.world, scale);
            auto& ui = *g.world->FindObjectOfType<UIManager>();
            for (const Opened& panel : panels) {
                SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                             std::to_string(static_cast<int>(screen.y)) + " " + std::to_string(scale) +
                             " % " + panel.name);
                df::SceneNode& node = *g.Find(panel.name);
                if (panel.open)
                    panel.open(ui);
                else
                    node.SetActive(true);
                // Sliding panels take a second to arrive.
                if (panel.open)
                    g.Seconds(1.2);
                else
                    g.Frames(2);
                const df::Rect r = RectOf(g, panel.name);
                EXPECT_LE(r.min.y + r.size.y, RectOf(g, "TopBar").min.y + 0.5f);
                EXPECT_GE(r.min.y, BottomControlsTop(g) - 0.5f);
                if (panel.close)
                    panel.close(ui);
                else
                    node.SetActive(false);
                g.Frames(1);
            }
        }
    }
}

// The home screen's settings leave its controls along the top and New Company in sight.
TEST(ScreenShape, TheHomeScreensSettingsCoverNoneOfItsControlsAtEveryShape) {
    for (const glm::vec2 screen : kShapes) {
        for (int scale : {100, 150}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                         std::to_string(static_cast<int>(screen.y)) + " " + std::to_string(scale) + " %");
            GameWorld g;
            g.world->SetScreenSize(screen);
            g.Start();
            Settings::SetUiScalePercent(*g.world, scale);
            ASSERT_TRUE(g.Click("ShowSettings"));
            g.Frames(2);
            const df::Rect panel = RectOf(g, "SettingsPanel");
            for (const char* control : {"ShowHelp", "ShowSettings", "ToggleMusic", "ShowNewCompanyPanel"})
                EXPECT_FALSE(RectsOverlap(panel, RectOf(g, control))) << control;
        }
    }
}
