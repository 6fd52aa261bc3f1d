// The office camera moved by the arrows, + and - and a gamepad's stick: the pan's bounds and its
// rule about panels, a glide that reduced motion leaves out.
#include <gtest/gtest.h>

#include "camera/MoveCamera.h"
#include "comforts/CameraKeys.h"
#include "comforts/Settings.h"
#include "comforts/ZoomCamera.h"
#include "platform/ui/Input.h"
#include "support/Office.h"

using namespace df::game;

namespace {

struct CameraKeysTest : ::testing::Test {
    Office o;
    df::SceneNode* camera = nullptr;

    void SetUp() override {
        o.Open(0);
        camera = o.Find("MainCamera");
        ASSERT_NE(camera, nullptr);
    }
    float X() const { return camera->Position().x; }
    float Zoom() const { return camera->GetComponent<ZoomCamera>()->Zoom(); }
    void Press(df::Key key) {
        o.world->Script().PressKey(key);
        o.Frames(1);
    }
    // Held for the given frames, down in the first.
    void Hold(df::Key key, int frames) {
        for (int i = 0; i < frames; ++i) {
            df::InputFrame f;
            if (i == 0) f.keysPressed.push_back(key);
            f.keysHeld.push_back(key);
            o.world->Script().Push(f);
        }
        o.Frames(frames);
    }
    void Tilt(glm::vec2 stick, int frames) {
        for (int i = 0; i < frames; ++i) {
            df::InputFrame f;
            f.stick = stick;
            o.world->Script().Push(f);
        }
        o.Frames(frames);
    }
};

}  // namespace

TEST_F(CameraKeysTest, AnArrowGlidesOneStepAndReducedMotionGoesThereAtOnce) {
    const float start = X();
    Press(df::Key::Right);
    // On its way, not there yet.
    EXPECT_GT(X(), start);
    EXPECT_LT(X(), start + CameraKeys::kStep);
    o.Frames(60);
    EXPECT_FLOAT_EQ(X(), start + CameraKeys::kStep);

    Settings::SetReducedMotion(true);
    Press(df::Key::Left);
    EXPECT_FLOAT_EQ(X(), start);
    Press(df::Key::Plus);
    EXPECT_FLOAT_EQ(Zoom(), CameraKeys::kZoomStep);
    Press(df::Key::Minus);
    EXPECT_FLOAT_EQ(Zoom(), 1.0f);
}

TEST_F(CameraKeysTest, HeldKeysAndTheStickStopExactlyAtTheBounds) {
    Settings::SetReducedMotion(true);
    // A held arrow keeps going after its first step, up to the bound and no further.
    Hold(df::Key::Right, 10);
    const float afterStep = X();
    Hold(df::Key::Right, 240);
    EXPECT_FLOAT_EQ(X(), MoveCamera::BoundsX[1]);
    EXPECT_GT(MoveCamera::BoundsX[1], afterStep);
    Tilt({-1.0f, 0.0f}, 120);
    EXPECT_FLOAT_EQ(X(), MoveCamera::BoundsX[0]);
    // Back the other way it moves at once.
    Tilt({0.5f, 0.0f}, 1);
    EXPECT_GT(X(), MoveCamera::BoundsX[0]);
    // The zoom stops at its limits too.
    for (int i = 0; i < 10; ++i) Press(df::Key::Plus);
    EXPECT_FLOAT_EQ(Zoom(), ZoomCamera::kMaxZoom);
}

TEST_F(CameraKeysTest, WhileABlockingPanelIsOpenNothingMovesAndNothingIsLeftToGlideTo) {
    const float start = X();
    ASSERT_TRUE(o.Click("ShowProjects"));
    Press(df::Key::Right);
    Tilt({1.0f, 0.0f}, 30);
    Press(df::Key::Plus);
    EXPECT_FLOAT_EQ(X(), start);
    EXPECT_FLOAT_EQ(Zoom(), 1.0f);
    ASSERT_TRUE(o.Click("HideProjects"));
    o.Frames(60);
    EXPECT_FLOAT_EQ(X(), start);
    EXPECT_FLOAT_EQ(Zoom(), 1.0f);
}

TEST_F(CameraKeysTest, ADragInTheMiddleOfAGlideWins) {
    Press(df::Key::Right);
    o.world->Script().Drag({800, 300}, {700, 300}, 5);
    o.Frames(8);
    const float dragged = X();
    o.Frames(60);
    EXPECT_FLOAT_EQ(X(), dragged);
}
