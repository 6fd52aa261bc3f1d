#include <gtest/gtest.h>

#include <cmath>

#include "camera/MoveCamera.h"
#include "comforts/ZoomCamera.h"
#include "platform/ui/Input.h"
#include "support/Office.h"

using namespace df::game;

namespace {

// The first office, opened from the home screen, with its camera where the scene put it.
struct ZoomTest : ::testing::Test {
    Office o;
    df::SceneNode* camera = nullptr;
    glm::vec3 pose{0.0f};
    glm::quat facing{1, 0, 0, 0};

    void SetUp() override {
        o.Open(0);
        camera = o.Find("MainCamera");
        ASSERT_NE(camera, nullptr);
        pose = camera->Position();
        facing = camera->Rotation();
    }
    ZoomCamera& zoom() const { return *camera->GetComponent<ZoomCamera>(); }
    // How far the floor in the middle of the picture is from the camera.
    float ToFloor() const { return camera->Position().y / -camera->Forward().y; }
    void Wheel(float notches, glm::vec2 at = {640.0f, 300.0f}) {
        df::InputFrame f;
        f.pointer = at;
        f.wheel = notches;
        o.world->Script().Push(f);
        o.Frames(1);
    }
    void Pinch(float scale, int frames, glm::vec2 centre = {640.0f, 300.0f}) {
        o.world->Script().Pinch(centre, scale, frames);
        o.Frames(frames + 2);
    }
};

}  // namespace

TEST_F(ZoomTest, TheWheelZoomsAlongTheViewWithinTheLimits) {
    const float atPose = ToFloor();
    const struct {
        float notches;
        float zoom;
    } cases[] = {
        {1.0f, 1.1f},                                     // one notch towards the office
        {-2.0f, 1.0f / 1.1f},                             // two back: past the pose
        {-10.0f, ZoomCamera::kMinZoom},                   // far back stops at the limit
        {100.0f, ZoomCamera::kMaxZoom},                   // far in too
        {-0.5f, ZoomCamera::kMaxZoom / std::sqrt(1.1f)},  // a trackpad's half notch
    };
    for (const auto& c : cases) {
        Wheel(c.notches);
        EXPECT_NEAR(zoom().Zoom(), c.zoom, 1e-4f) << c.notches;
        // What the player looks at grows by the factor: the floor ahead is that many times nearer.
        EXPECT_NEAR(ToFloor(), atPose / zoom().Zoom(), 1e-3f) << c.notches;
        EXPECT_FLOAT_EQ(camera->Position().x, pose.x) << c.notches;
        EXPECT_EQ(camera->Rotation(), facing) << c.notches;
    }
    zoom().SetZoom(1.0f);
    EXPECT_EQ(camera->Position(), pose);
}

TEST_F(ZoomTest, APinchZoomsAndNeverPans) {
    Pinch(1.5f, 10);  // the first finger travels 50 pixels sideways meanwhile
    EXPECT_NEAR(zoom().Zoom(), 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->Position().x, pose.x);
    Pinch(0.5f, 6);
    EXPECT_NEAR(zoom().Zoom(), ZoomCamera::kMinZoom, 1e-4f);
    EXPECT_FLOAT_EQ(camera->Position().x, pose.x);
    // A one-finger drag afterwards pans from its own press, by the usual amount and no more.
    o.world->Script().Drag({100, 300}, {164, 300}, 4);
    o.Frames(6);
    EXPECT_NEAR(camera->Position().x, pose.x + 1.0f, 1e-4f);
    EXPECT_NEAR(zoom().Zoom(), ZoomCamera::kMinZoom, 1e-4f);
}

TEST_F(ZoomTest, ThePanKeepsItsBoundsWhileZoomed) {
    zoom().SetZoom(2.0f);
    const glm::vec3 zoomed = camera->Position();
    o.world->Script().Drag({0, 300}, {1280, 300}, 10);
    o.Frames(12);
    EXPECT_FLOAT_EQ(camera->Position().x, MoveCamera::BoundsX[1]);
    EXPECT_FLOAT_EQ(camera->Position().y, zoomed.y);
    EXPECT_FLOAT_EQ(camera->Position().z, zoomed.z);
    zoom().SetZoom(1.0f);
    EXPECT_EQ(camera->Position(), glm::vec3(MoveCamera::BoundsX[1], pose.y, pose.z));
}

TEST_F(ZoomTest, PanelsAndTheUiKeepTheWheelAndFingers) {
    o.ui().RatePanel->SetActive(true);  // a blocking panel
    Wheel(3.0f);
    Pinch(1.8f, 5);
    EXPECT_EQ(zoom().Zoom(), 1.0f);
    EXPECT_EQ(camera->Position(), pose);
    o.ui().RatePanel->SetActive(false);
    Wheel(3.0f, {640.0f, 700.0f});  // over the top bar
    EXPECT_EQ(zoom().Zoom(), 1.0f);
    Wheel(1.0f);
    EXPECT_NEAR(zoom().Zoom(), 1.1f, 1e-4f);
}

TEST_F(ZoomTest, EveryOfficeOpensAtTheScenesPose) {
    zoom().SetZoom(1.7f);
    o.world->LoadSceneNow("HomeScene");
    o.Click("StartBusiness");
    o.Frames(1);
    camera = o.Find("MainCamera");
    EXPECT_EQ(camera->Position(), pose);
    EXPECT_EQ(zoom().Zoom(), 1.0f);
}
