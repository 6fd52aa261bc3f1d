#pragma once
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/TextLayout.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiDrawList.h"

namespace df {

class Log;
class SceneNode;

// How a control looks in each state: a tint of its own image, and the alpha of the whole control
// while it does not take presses.
struct ControlLooks {
    float hoverLighten = 0.16f;  // mixed toward white
    float pressedDarken = 0.22f;
    float dimmedAlpha = 0.45f;
    // The keyboard focus's ring and the dark edge round it.
    glm::vec4 ring{1.0f, 0.84f, 0.10f, 1.0f};
    glm::vec4 ringEdge{0.02f, 0.03f, 0.05f, 0.9f};
};

// Turns the UI tree into quads. The screen pass walks the active canvases in sortOrder and their
// nodes in tree order, so later siblings draw on top; the world pass draws the images that stand in
// the 3D scene (a rect outside any canvas) as quads facing the camera.
class UiPainter {
public:
    explicit UiPainter(const UiAtlas& atlas, Log* log = nullptr, ControlLooks looks = {})
        : atlas_(atlas), log_(log), looks_(looks) {}

    void PaintScreen(const std::vector<SceneNode*>& roots, glm::vec2 screen, const EventSystem& events,
                     UiDrawList& out);
    // right and up are the camera's axes in the world.
    void PaintWorld(const std::vector<SceneNode*>& roots, glm::vec3 right, glm::vec3 up, UiDrawList& out);

    // The sprite of the name; an unknown name is logged once and drawn as a plain rect (null).
    const Sprite* SpriteFor(const std::string& name);
    void SetLog(Log* log) { log_ = log; }

private:
    struct Context {
        UiScale scale;
        const EventSystem* events;
        float alpha;
        Rect parent;  // in canvas units
    };
    void Walk(const SceneNode& node, Context context, UiDrawList& out);
    enum class ControlState { Normal, Hovered, Pressed };
    void PaintImage(const Image& image, Rect rect, float factor, ControlState state, float alpha,
                    UiDrawList& out);
    void PaintText(const Text& text, Rect canvasRect, const UiScale& scale, float alpha, UiDrawList& out);
    // Fitting is the costly part of a text and its inputs rarely change: a frame reuses the last
    // frame's block when the text, its size and its box are the same.
    const TextBlock& Fitted(const Text& text, glm::vec2 box);
    const TextBlock& Fitted(const Text& text, glm::vec2 box, float fontSize);
    // Round a rect of the screen; unit is how many pixels stand for one of a 720-high screen's.
    void PaintFocusRing(Rect rect, float unit, UiDrawList& out);
    // An image turned about its centre (RectTransform::rotation).
    void PaintTurned(const Image& image, Rect rect, float degrees, float alpha, UiDrawList& out);
    void PaintBillboard(const SceneNode& node, glm::vec3 right, glm::vec3 up, UiDrawList& out);
    // A text standing in the office (the number beside a motivation bar), its size in world units.
    void PaintWorldText(const SceneNode& node, glm::vec3 right, glm::vec3 up, UiDrawList& out);

    const UiAtlas& atlas_;
    Log* log_;
    ControlLooks looks_;
    std::set<std::string> unknown_;
    struct Fit {
        std::string text;
        float fontSize;
        glm::vec2 box;
        TextBlock block;
    };
    std::unordered_map<const Text*, Fit> fits_, lastFits_;
};

}  // namespace df
