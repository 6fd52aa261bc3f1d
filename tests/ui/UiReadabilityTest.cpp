#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/core/SceneNode.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Ui.h"
#include "scenes/art/UiPictures.h"
#include "shell/HomeScript.h"
#include "staff/EmployeeDetails.h"
#include "support/GameWorld.h"
#include "ui/UIManager.h"

using namespace df::game;

namespace {

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(glm::vec3 c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

const df::FontFace& Face() {
    static const std::unique_ptr<df::FontFace> face = df::LoadFontFace(df::UiFontData());
    return *face;
}

// What the texts show in play, where the scene leaves them empty until an operation fills them:
// long values, so a text that fits these fits the game's.
std::string SampleFor(const df::SceneNode& node) {
    if (node.Parent() && node.Parent()->Name() == "Notice")
        return "Eli Moreau Got Increment!. Motivation Increased";
    if (node.Name() == "Salary" || node.Name() == "Revenue") return "$ 12345";
    if (node.Name() == "Text" && node.Parent() && node.Parent()->Name() == "Hours") return "499 Hours";
    if (node.Name() == "Text") return "$ 349";
    if (node.Name() == "EmployeeName") return "Cleo Hart";
    if (node.Name() == "UpgradeOfficePrice") return "$ 15000";
    return "Angry Fans 888";
}

struct Layer {
    df::Rect rect;
    glm::vec4 colour;
    float topLight;
};

// How much lighter each shape's top edge is drawn, by sprite name: every picture the art makes.
const std::map<std::string, float>& Pictures() {
    static const std::map<std::string, float> lights = [] {
        std::map<std::string, float> m;
        for (const df::SpriteSource& s : art::UiPictures()) m[s.name] = s.shape.topLight;
        return m;
    }();
    return lights;
}
float TopLight(const std::string& sprite) {
    auto it = Pictures().find(sprite);
    return it == Pictures().end() ? 0.0f : it->second;
}

// Every text of the canvases as drawn at 1280x720: its size once fitted to its rect is at least
// 12 px, nothing is left out, and its colour stands out at 4.5:1 or more from what is drawn under
// its centre. Translucent backdrops are judged over both black and white, since the office shows
// through them. And every image shows a picture the art makes.
void CheckTexts(const std::vector<df::SceneNode*>& roots, const std::string& where) {
    const glm::vec2 screen{1280.0f, 720.0f};
    for (df::SceneNode* canvas : df::CanvasesInOrder(roots)) {
        std::vector<Layer> drawn;
        std::function<void(df::SceneNode&)> walk = [&](df::SceneNode& n) {
            if (!n.ActiveInHierarchy()) return;
            if (n.GetComponent<df::RectTransform>()) {
                const df::Rect rect = df::LayoutRect(n, screen);
                if (const auto* image = n.GetComponent<df::Image>(); image && !image->sprite.empty()) {
                    EXPECT_TRUE(Pictures().count(image->sprite))
                        << where << ": " << n.Name() << " shows " << image->sprite << ", which no picture is";
                }
                if (const auto* image = n.GetComponent<df::Image>();
                    image && image->sprite.rfind("icon", 0) != 0 &&
                    image->sprite.rfind("EmployeePic", 0) != 0 && image->sprite.rfind("volume", 0) != 0)
                    drawn.push_back({rect, image->color, TopLight(image->sprite)});
                if (auto* text = n.GetComponent<df::Text>()) {
                    if (text->text.empty()) text->text = SampleFor(n);
                    const df::TextBlock block = df::FitText(Face(), text->text, rect.size, text->fontSize);
                    const std::string what = where + ": " + n.Name() + " \"" + text->text + "\"";
                    EXPECT_GE(block.size, 12.0f) << what;
                    EXPECT_FALSE(block.truncated) << what;
                    const glm::vec2 centre = rect.min + rect.size * 0.5f;
                    // A shape drawn lighter at the top is judged at both ends.
                    std::vector<glm::vec3> under{glm::vec3(0.0f), glm::vec3(1.0f)};
                    for (const Layer& l : drawn) {
                        if (!l.rect.Contains(centre)) continue;
                        std::vector<glm::vec3> next;
                        for (glm::vec3 c : under) {
                            for (float light : {0.0f, l.topLight}) {
                                const glm::vec3 own = glm::mix(glm::vec3(l.colour), glm::vec3(1.0f), light);
                                next.push_back(own * l.colour.a + c * (1.0f - l.colour.a));
                            }
                        }
                        under = next;
                    }
                    for (glm::vec3 c : under)
                        EXPECT_GE(Contrast(glm::vec3(text->color), c), 4.5f)
                            << what << " over " << c.r << " " << c.g << " " << c.b;
                }
            }
            for (size_t i = 0; i < n.ChildCount(); ++i) walk(*n.Child(i));
        };
        walk(*canvas);
    }
}

void ActivateAll(df::SceneNode& n) {
    n.SetActive(true);
    for (size_t i = 0; i < n.ChildCount(); ++i) ActivateAll(*n.Child(i));
}

}  // namespace

TEST(UiReadability, EveryTextOfEveryPanelIsLargeEnoughAndStandsOutAndEveryPictureExists) {
    for (int scene = -1; scene <= 2; ++scene) {
        GameWorld g;
        if (scene < 0)
            g.Start();
        else
            g.StartOffice(scene);
        const std::string name = g.world->ActiveSceneName();
        if (auto* toast = g.Find("Notice")) toast->GetComponent<df::CanvasGroup>()->alpha = 1.0f;
        CheckTexts(g.world->Roots(), name);

        // Each panel open alone over the scene, with all its rows and controls showing.
        auto* ui = g.world->FindObjectOfType<UIManager>();
        df::SceneNode* canvas = g.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        // The pictures operations put up later: the volume icons, the employees' portraits.
        std::vector<std::string> later;
        if (const auto* home = canvas->GetComponent<HomeScript>())
            later = {home->Icons.begin(), home->Icons.end()};
        if (ui && ui->EmployeeDetailPanel)
            if (const auto* details = ui->EmployeeDetailPanel->GetComponent<EmployeeDetails>())
                later = details->pics;
        for (const std::string& sprite : later)
            EXPECT_TRUE(Pictures().count(sprite)) << name << ": " << sprite;
        std::vector<df::SceneNode*> panels;
        for (size_t i = 0; i < canvas->ChildCount(); ++i)
            if (!canvas->Child(i)->ActiveSelf()) panels.push_back(canvas->Child(i));
        if (ui) {
            EXPECT_FALSE(panels.empty()) << name;
        }
        for (df::SceneNode* panel : panels) {
            ActivateAll(*panel);
            if (ui && (panel == ui->ProjectSlidingPanel || panel == ui->EmployeesSlidingPanel ||
                       panel == ui->InventorySlidingPanel))
                panel->SetPosition(ui->ShowPanel->Position());
            CheckTexts(g.world->Roots(), name + "/" + panel->Name());
            panel->SetActive(false);
        }
    }
}
