// What the office camera shows at the ends of its pan: every desk and every place an employee sits
// lies in the open part of the picture, clear of the HUD, on a landscape screen and on a phone held
// upright.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "camera/MoveCamera.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Camera.h"
#include "platform/render/Projection.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeProps.h"
#include "support/Office.h"

using namespace df::game;

namespace {

struct Shape {
    const char* name;
    glm::vec2 size;
};
const Shape kShapes[] = {{"landscape", {1280.0f, 720.0f}}, {"upright phone", {412.0f, 915.0f}}};

// Above a seat: the head and shoulders of whoever sits there, and their motivation bar.
constexpr float kSeatedHead = 1.3f;
constexpr float kShoulders = 0.25f;
constexpr float kBarHeight = office::kMotivationBarHeight;

struct Named {
    std::string what;
    glm::vec3 at;
};

// The world points that must show: the four corners of each desk's top, and over each seat the
// head and shoulders of whoever sits there and the middle of their motivation bar.
std::vector<Named> PointsToSee(Office& o, int slots, bool conference) {
    std::vector<Named> points;
    auto seat = [&points](const std::string& what, const df::SceneNode& spot) {
        const glm::vec3 p = spot.Position();
        for (float dx : {-kShoulders, kShoulders})
            points.push_back({what + " head", p + glm::vec3(dx, kSeatedHead, 0)});
        points.push_back({what + " bar", p + glm::vec3(0, kBarHeight, 0)});
    };
    for (int slot = 0; slot < slots; ++slot) {
        const std::string id = std::to_string(slot);
        const glm::mat4 desk = o.desk(slot).Node().LocalToWorld();
        for (float x : {-0.7f, 0.7f})
            for (float z : {-0.35f, 0.35f})
                points.push_back({"desk " + id, glm::vec3(desk * glm::vec4(x, 0.78f, z, 1.0f))});
        const auto& e = *o.desk(slot).Employee->GetComponent<EmployeeMovementController>();
        seat("seat " + id, *e.Chair);
        if (conference) seat("conference seat " + id, *e.ConferenceChair);
    }
    return points;
}

// The open part of the picture: below the top bar, above the highest control of the bottom row,
// and under no other control (the landscape screen keeps a column of them at the right).
struct OpenView {
    glm::vec2 screen;
    float top = 0.0f, bottom = 0.0f;
    std::vector<df::Rect> controls;

    bool Shows(glm::vec2 p) const {
        if (p.x < 0.0f || p.x > screen.x || p.y <= bottom || p.y >= top) return false;
        for (const df::Rect& r : controls)
            if (p.x >= r.min.x && p.x <= r.min.x + r.size.x && p.y >= r.min.y && p.y <= r.min.y + r.size.y)
                return false;
        return true;
    }
};

void CollectControls(const df::SceneNode& node, glm::vec2 screen, OpenView& view) {
    if (!node.ActiveInHierarchy()) return;
    if (node.GetComponent<df::Button>()) {
        const df::Rect r = df::ScreenRect(node, screen);
        if (r.min.y + r.size.y < screen.y * 0.5f)
            view.bottom = std::max(view.bottom, r.min.y + r.size.y);
        else
            view.controls.push_back(r);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectControls(*node.Child(i), screen, view);
}

}  // namespace

TEST(OfficeView, EveryDeskAndSeatShowsBetweenTheHudsBandsAtBothEndsOfThePan) {
    for (int level : {0, 1, 2}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + shape.name);
            Office o;
            o.world->SetScreenSize(shape.size);
            const int slots = level == 0 ? 2 : 5;
            for (int slot = 0; slot < slots; ++slot) o.Own(slot, Office::kEquipped | Office::kHired);
            o.store().SetInt("GuideDone", 1);
            o.Open(level);
            o.Frames(2);

            OpenView view;
            view.screen = shape.size;
            const df::Rect bar = df::ScreenRect(*o.Find("TopBar"), shape.size);
            view.top = bar.min.y;
            CollectControls(*o.Find("Canvas"), shape.size, view);
            ASSERT_GT(view.bottom, 0.0f);
            ASSERT_LT(view.top, shape.size.y);

            df::SceneNode& cameraNode = *o.Find("MainCamera");
            const auto& camera = *cameraNode.GetComponent<df::Camera>();
            const std::vector<Named> points = PointsToSee(o, slots, level == 2);
            for (float end : MoveCamera::BoundsX) {
                SCOPED_TRACE("camera at x " + std::to_string(end));
                glm::vec3 p = cameraNode.Position();
                p.x = end;
                cameraNode.SetPosition(p);
                const glm::mat4 viewMatrix =
                    df::render::ViewMatrix(cameraNode.Position(), cameraNode.Rotation());
                const glm::mat4 projection = df::render::Perspective(
                    camera.fieldOfView, shape.size.x / shape.size.y, camera.nearClip, camera.farClip);
                for (const Named& point : points) {
                    const glm::vec3 pixel =
                        df::render::ToPixels(viewMatrix, projection, point.at, shape.size);
                    EXPECT_GT(pixel.z, 0.0f) << point.what;
                    EXPECT_TRUE(view.Shows(glm::vec2(pixel)))
                        << point.what << " at " << point.at.x << " " << point.at.y << " " << point.at.z
                        << " shows at pixel " << pixel.x << " " << pixel.y << " (open view: y from "
                        << view.bottom << " to " << view.top << ")";
                }
            }
        }
    }
}
