#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "comforts/ZoomCamera.h"
#include "platform/physics/Camera.h"
#include "platform/render/Library.h"
#include "scenes/CityView.h"
#include "scenes/art/OfficeMeshes.h"
#include "scenes/art/OutsideMeshes.h"
#include "support/Office.h"

using namespace df::game;

// What the office camera sees round the room: the building goes on past both side walls and the
// city stands behind its windows, whatever the pan and the zoom; the city takes the hour's light.
namespace {

struct Hit {
    float distance = INFINITY;
    const df::SceneNode* node = nullptr;
};

// Where a ray first meets the box a drawn mesh fills, in the node's own space.
float MeetsBox(const df::Ray& ray, const glm::mat4& toLocal, glm::vec3 lo, glm::vec3 hi) {
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    float near = 0.0f, far = INFINITY;
    for (int a = 0; a < 3; ++a) {
        // Flat meshes (a plane) get a sliver of thickness, so a ray can meet them.
        const float l = std::min(lo[a], hi[a] - 1e-3f), h = std::max(hi[a], lo[a] + 1e-3f);
        if (std::abs(d[a]) < 1e-9f) {
            if (o[a] < l || o[a] > h) return INFINITY;
            continue;
        }
        float t0 = (l - o[a]) / d[a], t1 = (h - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return INFINITY;
    }
    return near;
}

// A box is all a frame's bounds say of it, so the panes of a window frame count as solid unless
// frames are left out, and with them the lamps that hang in front of the windows and the glass of
// Office3's partition.
void Nearest(const df::SceneNode& n, const df::render::MeshLibrary& meshes, const df::Ray& ray, Hit& best,
             bool frames) {
    if (!n.ActiveInHierarchy()) return;
    const bool skipped =
        n.render.mesh.empty() || (!frames && (n.render.mesh == "window_frame" || n.render.mesh == "lamp" ||
                                              n.render.material == "glass"));
    const int mesh = skipped ? df::render::MeshLibrary::kNone : meshes.Find(n.render.mesh);
    if (mesh != df::render::MeshLibrary::kNone) {
        const glm::mat4 world = n.LocalToWorld();
        const float t = MeetsBox(ray, glm::inverse(world), meshes.BoundsMin(mesh), meshes.BoundsMax(mesh));
        // t runs along the local direction, which the node's scale stretched: back to metres.
        if (t < INFINITY) {
            const glm::vec3 local = glm::vec3(glm::inverse(world) * glm::vec4(ray.direction, 0.0f));
            const float metres = t * glm::length(glm::vec3(world * glm::vec4(local, 0.0f)));
            if (metres < best.distance) best = {metres, &n};
        }
    }
    for (size_t i = 0; i < n.ChildCount(); ++i) Nearest(*n.Child(i), meshes, ray, best, frames);
}

Hit Cast(Office& o, const df::render::MeshLibrary& meshes, glm::vec2 pixel, bool frames = true) {
    const df::Ray ray = o.Find("MainCamera")->GetComponent<df::Camera>()->ScreenPointToRay(pixel);
    Hit best;
    for (df::SceneNode* root : o.world->Roots()) Nearest(*root, meshes, ray, best, frames);
    return best;
}

bool Under(const df::SceneNode* n, const std::string& ancestor) {
    for (; n; n = n->Parent())
        if (n->Name() == ancestor) return true;
    return false;
}

float Brightness(glm::vec4 c) {
    return c.r + c.g + c.b;
}

// Each office level opened in turn, with the meshes it is drawn with.
template <class Look>
void EachOffice(Look look) {
    df::render::MeshLibrary meshes;
    art::AddOfficeMeshes(meshes);
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        Office o;
        o.Open(level);
        look(o, meshes);
    }
}

}  // namespace

TEST(OfficeOutside, EveryPixelMeetsTheBuildingOrTheCityNearbyAtBothPanEndsAndZoomedOut) {
    EachOffice([](Office& o, const df::render::MeshLibrary& meshes) {
        df::SceneNode* camera = o.Find("MainCamera");
        ASSERT_NE(camera, nullptr);
        for (float x : {-0.55f, 3.65f})
            for (float zoom : {ZoomCamera::kMinZoom, 1.0f, ZoomCamera::kMaxZoom}) {
                SCOPED_TRACE(testing::Message() << "x " << x << " zoom " << zoom);
                camera->GetComponent<ZoomCamera>()->SetZoom(zoom);
                glm::vec3 p = camera->Position();
                camera->SetPosition({x, p.y, p.z});
                // A grid over the whole picture, corners included, HUD or not: each meets the
                // building or the city, which stands within 40 m (the bare ground runs on farther).
                int far = 0;
                for (int i = 0; i <= 16; ++i)
                    for (int j = 0; j <= 9; ++j) {
                        const Hit hit = Cast(
                            o, meshes,
                            {1280.0f * static_cast<float>(i) / 16.0f, 720.0f * static_cast<float>(j) / 9.0f});
                        if (hit.distance > 40.0f) ++far;
                    }
                EXPECT_EQ(far, 0);
            }
    });
}

TEST(OfficeOutside, TheOfficesWindowsLookOutOnTheCity) {
    EachOffice([](Office& o, const df::render::MeshLibrary& meshes) {
        const auto* camera = o.Find("MainCamera")->GetComponent<df::Camera>();
        for (const std::string window : {"Window0", "Window1", "Window2"}) {
            SCOPED_TRACE(window);
            df::SceneNode* frame = o.Find(window);
            ASSERT_NE(frame, nullptr);
            // A little above the middle bar of the frame.
            const glm::vec3 pane = frame->Position() + glm::vec3(0.3f, 0.2f, 0.0f);
            const glm::vec3 pixel = camera->WorldToScreenPoint(pane);
            const Hit hit = Cast(o, meshes, glm::vec2(pixel), false);
            ASSERT_NE(hit.node, nullptr);
            EXPECT_TRUE(Under(hit.node, "Outside")) << hit.node->Name() << " at " << hit.distance;
        }
    });
}

TEST(OfficeOutside, TheCityTakesTheLightOfTheHourOnTheClock) {
    auto at = [](int hour) {
        df::Process::Services services = df::MakeTestServices(1);
        services.clock = std::make_unique<df::FixedClock>(df::LocalDateTime{2026, 12, 23, hour, 0, 0});
        auto o = std::make_unique<Office>(std::move(services));
        o->Open(1);
        return o;
    };
    const auto day = at(11);
    const auto night = at(23);
    for (const char* name : {"Sky0", "Sky5", "Skyline"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(Brightness(day->Find(name)->render.color),
                  1.5f * Brightness(night->Find(name)->render.color));
    }
    // At night the lit windows outshine the buildings they are in; by day the facades are the lighter.
    const glm::vec4 nightWindows = night->Find("SkylineWindows")->render.color;
    EXPECT_GT(Brightness(nightWindows), 2.0f * Brightness(night->Find("Skyline")->render.color));
    EXPECT_GT(Brightness(nightWindows), Brightness(day->Find("SkylineWindows")->render.color));
    EXPECT_EQ(day->Find("Sky0")->render.color, art::OutsideAt(11.0f).skyLow);
    EXPECT_EQ(day->Find("Sky5")->render.color, art::OutsideAt(11.0f).skyHigh);
}

TEST(OfficeOutside, TheHoursRunRoundTheDayWithoutJumps) {
    auto same = [](const art::OutsideColours& a, const art::OutsideColours& b, float within) {
        for (auto [x, y] : {std::pair{a.skyHigh, b.skyHigh}, std::pair{a.skyLow, b.skyLow},
                            std::pair{a.buildings, b.buildings}, std::pair{a.windows, b.windows}})
            for (int c = 0; c < 4; ++c)
                if (std::abs(x[c] - y[c]) > within) return false;
        return true;
    };
    // A minute apart is never far apart, midnight included.
    for (float hour = 0.0f; hour < 24.0f; hour += 1.0f / 60.0f)
        EXPECT_TRUE(same(art::OutsideAt(hour), art::OutsideAt(hour + 1.0f / 60.0f), 0.02f)) << hour;
    const struct { float hour, same; } wraps[] = {{24.0f, 0.0f}, {25.5f, 1.5f}, {-1.0f, 23.0f}, {NAN, 12.0f}};
    for (const auto& w : wraps)
        EXPECT_TRUE(same(art::OutsideAt(w.hour), art::OutsideAt(w.same), 1e-5f)) << w.hour;
}
