/*
 * Plays scripted pointer drags into a small hand-built scene and checks where the camera ends up,
 * then checks a fan's turning in a world of its own. The fixture's scene has one camera, one panel
 * that starts hidden and one button, and the tests read the camera's position and the last pan
 * position after the frames have run. The test framework builds a new fixture for each test, so
 * the camera starts at x = 1 every time.
 */
#include <gtest/gtest.h>

#include "camera/MoveCamera.h"
#include "camera/RotateFan.h"
#include "platform/physics/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "support/Headless.h"
#include "ui/UIManager.h"

using namespace df::game;

namespace {

// A camera with MoveCamera and an office UI controller with one blocking panel.
struct CameraTest : ::testing::Test {
    HeadlessWorld h;
    df::SceneNode* camera = nullptr;
    df::SceneNode* panel = nullptr;
    MoveCamera* mover = nullptr;

    void SetUp() override {
        // The builder runs during LoadSceneNow below, so the fixture's pointers stay null until
        // then.
        h.world.RegisterScene("Office", [this](df::Scene& s) {
            auto& ui = s.root->AddChild("UIManager");
            auto& manager = ui.AddComponent<UIManager>();
            panel = &ui.AddChild("RatePanel");
            panel->SetActive(false);
            manager.RatePanel = panel;
            camera = &s.root->AddChild("MainCamera");
            camera->SetLocalPosition({1.0f, 3.0f, -6.0f});
            camera->AddComponent<df::Camera>();
            mover = &camera->AddComponent<MoveCamera>();
            auto& canvas = s.root->AddChild("Canvas");
            canvas.AddComponent<df::Canvas>();
            auto& hud = canvas.AddChild("HudButton");
            hud.SetLocalPosition({640.0f, 50.0f, 0.0f});
            hud.AddComponent<df::RectTransform>().sizeDelta = {200.0f, 60.0f};
            hud.AddComponent<df::Image>("button");
            hud.AddComponent<df::Button>();
        });
        h.world.LoadSceneNow("Office");
        h.Frames(1);
    }
    void Drag(float x0, float x1, int frames, float y0 = 300, float y1 = 300) {
        h.world.Script().Drag({x0, y0}, {x1, y1}, frames);
        h.Frames(frames + 2);
    }
};

}  // namespace

// 64 of 1280 pixels is 0.05 of the width, and 0.05 * 20 units takes x from 1 to 2.
TEST_F(CameraTest, DragPansAlongXByTwentyUnitsPerScreenWidth) {
    Drag(100, 164, 4);  // a twentieth of the width to the right
    EXPECT_NEAR(camera->Position().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->Position().y, 3.0f);
    EXPECT_FLOAT_EQ(camera->Position().z, -6.0f);
    Drag(500, 500, 3, 100, 600);  // straight down: no move
    EXPECT_NEAR(camera->Position().x, 2.0f, 1e-4f);
}

TEST_F(CameraTest, PressAloneMovesNothingAndBoundsClamp) {
    h.world.Script().Tap({900, 300});
    h.Frames(2);
    EXPECT_FLOAT_EQ(camera->Position().x, 1.0f);
    EXPECT_EQ(mover->lastPanPosition, glm::vec3(900, 300, 0));
    Drag(0, 1280, 10);
    EXPECT_FLOAT_EQ(camera->Position().x, MoveCamera::BoundsX[1]);
    // Eight pixels are 0.125 units. The bound must hold no overshoot from the long drag, or this
    // small move would be swallowed.
    Drag(640, 632, 1);  // back at once
    EXPECT_LT(camera->Position().x, MoveCamera::BoundsX[1]);
    Drag(1280, 0, 10);
    EXPECT_FLOAT_EQ(camera->Position().x, MoveCamera::BoundsX[0]);
}

// The button is 200 wide around x = 640, so a press at 900 on the same height misses it.
TEST_F(CameraTest, ADragThatStartsOnTheUiLeavesTheCamera) {
    Drag(640, 1000, 6, 50, 300);  // from the HUD button out over the office
    EXPECT_FLOAT_EQ(camera->Position().x, 1.0f);
    Drag(900, 1000, 6, 50, 300);  // the same drag from beside it pans
    EXPECT_GT(camera->Position().x, 1.0f);
}

TEST_F(CameraTest, AnOpenPanelFreezesTheCameraAndItsPanPosition) {
    panel->SetActive(true);
    Drag(100, 700, 5);
    EXPECT_FLOAT_EQ(camera->Position().x, 1.0f);
    // Still zero: with the panel open even the press is not recorded, unlike the tap in the bounds
    // test.
    EXPECT_EQ(mover->lastPanPosition, glm::vec3(0.0f));
}

TEST(RotateFan, TurnsAtItsSpeedsAndStillFansStayStill) {
    HeadlessWorld h;
    RotateFan* fan = nullptr;
    RotateFan* still = nullptr;
    h.world.RegisterScene("S", [&](df::Scene& s) {
        fan = &s.root->AddChild("Fan").AddComponent<RotateFan>();
        fan->ySpeed = 90.0f;
        still = &s.root->AddChild("Still").AddComponent<RotateFan>();
    });
    h.world.LoadSceneNow("S");
    h.Frames(60);  // Start runs in the first frame, and Update right after it
    // 90 degrees over 60 frames is 1.5 a frame, so the 0.1 tolerance would catch a single missed
    // update.
    EXPECT_NEAR(fan->Node().LocalEulerAngles().y, 90.0f, 0.1f);
    EXPECT_EQ(still->Node().LocalRotation(), glm::quat(1, 0, 0, 0));
}
