/*
 * Builds the descriptions of the UI's pictures as geometry instead of pixel data. UiPictures() is
 * the one function reachable from outside: it lists the plain shapes first, moves the icons in
 * behind them and appends five portraits. Icons and portraits are made of layers, each a function
 * from a point p to a signed distance, negative inside the shape, which Union, Subtract and
 * Intersect combine. The drawings sit roughly between -1 and 1 on both axes, with y growing
 * upwards. Nothing is kept between calls except the corner list of the star.
 */
#include "scenes/art/UiPictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "scenes/art/EmployeeLook.h"
#include "scenes/art/UiPalette.h"

namespace df::game {

namespace art {

namespace {

using df::sdf::Box;
using df::sdf::Circle;
using df::sdf::Ring;
using df::sdf::Segment;
using df::sdf::Subtract;
using df::sdf::Triangle;
using df::sdf::Union;
using glm::vec2;

using df::sdf::Intersect;

// Half planes, to cut shapes with Intersect.
float KeepAbove(vec2 p, float y) {
    // Negative above the line, so Intersect keeps that side. With y = 0.3, a point at height 0.5
    // gives -0.2 (inside) and one at 0.1 gives 0.2 (outside).
    return y - p.y;
}
float KeepBelow(vec2 p, float y) {
    return p.y - y;
}
float KeepRightOf(vec2 p, float x) {
    return x - p.x;
}

// These sprites carry a ShapeLook and no layers; Icon and Portrait fill the layers and leave the
// shape at its default.
df::SpriteSource ShapeSprite(const char* name, df::ShapeLook look) {
    df::SpriteSource s;
    s.name = name;
    s.shape = look;
    return s;
}

df::SpriteSource Icon(const char* name, df::sdf::Shape shape) {
    df::SpriteSource s;
    s.name = name;
    // Exactly one layer, in the common icon colour. Icons() relies on layers[0] being there when
    // it recolours the coin.
    s.layers.push_back({std::move(shape), palette::kIcon, ""});
    return s;
}

// Shared by both volume icons, so the loudspeaker does not shift when one replaces the other. It
// ends at x = 0, which leaves the right half free for the sound waves or the cross.
float Speaker(vec2 p) {
    return Union(Box(p, {-0.62f, 0.0f}, {0.18f, 0.26f}, 0.04f),
                 Triangle(p, {-0.72f, 0.0f}, {0.0f, 0.7f}, {0.0f, -0.7f}));
}

float Star(vec2 p) {
    // Built on the first call and then reused, because this function runs again for every point
    // that is sampled.
    static const std::vector<vec2> points = [] {
        constexpr float kPi = 3.14159265f;
        std::vector<vec2> v;
        for (int k = 0; k < 10; ++k) {
            // Ten corners 36 degrees apart, starting straight up; even ones are tips at radius
            // 0.98, odd ones notches at 0.42. Centred on the origin, the star would reach from
            // about -0.79 to 0.98 in height. Lowering it by 0.06 gives -0.85 to 0.92, which looks
            // better centred.
            const float a = kPi * 0.5f + static_cast<float>(k) * kPi / 5.0f;
            v.push_back(vec2(std::cos(a), std::sin(a)) * (k % 2 == 0 ? 0.98f : 0.42f) - vec2(0.0f, 0.06f));
        }
        return v;
    }();
    return df::sdf::Polygon(p, points);
}

std::vector<df::SpriteSource> Icons() {
    std::vector<df::SpriteSource> icons;
    df::SpriteSource coin = Icon("icon_coin", [](vec2 p) {
        const float rim = Subtract(Circle(p, {0.0f, 0.0f}, 0.92f), Ring(p, {0.0f, 0.0f}, 0.68f, 0.06f));
        return Subtract(rim, Box(p, {0.0f, 0.0f}, {0.1f, 0.36f}, 0.05f));
    });
    // Must come before the push_back below, which copies the coin: a later change to this variable
    // would not reach the list.
    coin.layers[0].colour = palette::kCoin;
    icons.push_back(coin);
    icons.push_back(Icon("icon_clock", [](vec2 p) {
        return Union(Ring(p, {0.0f, 0.0f}, 0.8f, 0.11f),
                     Union(Segment(p, {0.0f, 0.0f}, {0.0f, 0.5f}, 0.09f),
                           Segment(p, {0.0f, 0.0f}, {0.38f, 0.0f}, 0.09f)));
    }));
    icons.push_back(Icon("icon_project", [](vec2 p) {
        return Union(Box(p, {0.0f, -0.12f}, {0.88f, 0.6f}, 0.1f),
                     Box(p, {-0.48f, 0.52f}, {0.36f, 0.16f}, 0.08f));
    }));
    icons.push_back(Icon("icon_add", [](vec2 p) {
        return Union(Segment(p, {-0.7f, 0.0f}, {0.7f, 0.0f}, 0.16f),
                     Segment(p, {0.0f, -0.7f}, {0.0f, 0.7f}, 0.16f));
    }));
    icons.push_back(Icon("icon_Desk", [](vec2 p) {
        float d = Box(p, {0.0f, 0.32f}, {0.95f, 0.11f}, 0.03f);
        d = Union(d, Box(p, {-0.78f, -0.3f}, {0.09f, 0.55f}));
        d = Union(d, Box(p, {0.55f, -0.05f}, {0.32f, 0.3f}, 0.03f));
        return Subtract(d, Box(p, {0.55f, -0.05f}, {0.16f, 0.04f}));
    }));
    icons.push_back(Icon("icon_Chair", [](vec2 p) {
        float d = Box(p, {0.0f, 0.42f}, {0.5f, 0.42f}, 0.14f);
        d = Union(d, Box(p, {0.0f, -0.12f}, {0.62f, 0.09f}, 0.05f));
        d = Union(d, Box(p, {0.0f, -0.5f}, {0.07f, 0.32f}));
        return Union(d, Segment(p, {-0.55f, -0.85f}, {0.55f, -0.85f}, 0.07f));
    }));
    icons.push_back(Icon("icon_Keyboard", [](vec2 p) {
        float d = Box(p, {0.0f, 0.0f}, {0.95f, 0.48f}, 0.12f);
        // Six columns step by 0.272 from -0.68 to 0.68, so the keys are centred. The rows lie at
        // 0.22 and -0.04, and the wide bar cut out after the loop continues the same 0.26 step at
        // about -0.3.
        for (int row = 0; row < 2; ++row)
            for (int key = 0; key < 6; ++key)
                d = Subtract(d, Box(p,
                                    {-0.68f + 0.272f * static_cast<float>(key),
                                     0.22f - 0.26f * static_cast<float>(row)},
                                    {0.09f, 0.08f}, 0.02f));
        return Subtract(d, Box(p, {0.0f, -0.28f}, {0.5f, 0.07f}, 0.02f));
    }));
    icons.push_back(Icon("icon_Computer", [](vec2 p) {
        float d = Subtract(Box(p, {0.0f, 0.22f}, {0.92f, 0.6f}, 0.08f),
                           Box(p, {0.0f, 0.26f}, {0.76f, 0.44f}, 0.02f));
        d = Union(d, Box(p, {0.0f, -0.52f}, {0.1f, 0.18f}));
        return Union(d, Box(p, {0.0f, -0.76f}, {0.46f, 0.07f}, 0.05f));
    }));
    icons.push_back(Icon("volume_on", [](vec2 p) {
        float d = Speaker(p);
        // Each ring is cut to its right-hand part before it joins the speaker. Cutting the
        // finished union instead would remove the speaker too, since it lies left of x = 0.
        d = Union(d, Intersect(Ring(p, {0.0f, 0.0f}, 0.42f, 0.08f), KeepRightOf(p, 0.12f)));
        return Union(d, Intersect(Ring(p, {0.0f, 0.0f}, 0.75f, 0.08f), KeepRightOf(p, 0.16f)));
    }));
    icons.push_back(Icon("volume_off", [](vec2 p) {
        // Both strokes cross at x = 0.6, in the space the waves take up in the other icon.
        const float cross = Union(Segment(p, {0.3f, 0.32f}, {0.9f, -0.32f}, 0.09f),
                                  Segment(p, {0.3f, -0.32f}, {0.9f, 0.32f}, 0.09f));
        return Union(Speaker(p), cross);
    }));
    // The guide's ring around what to press next.
    icons.push_back(Icon("guide_ring", [](vec2 p) { return Ring(p, {0.0f, 0.0f}, 0.82f, 0.11f); }));
    icons.push_back(Icon("icon_close", [](vec2 p) {
        return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                     Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f));
    }));
    icons.push_back(Icon("icon_back", [](vec2 p) {
        float d = Segment(p, {-0.62f, 0.0f}, {0.72f, 0.0f}, 0.13f);
        d = Union(d, Segment(p, {-0.62f, 0.0f}, {-0.08f, 0.54f}, 0.13f));
        return Union(d, Segment(p, {-0.62f, 0.0f}, {-0.08f, -0.54f}, 0.13f));
    }));
    icons.push_back(Icon("icon_share", [](vec2 p) {
        float d = Union(Circle(p, {0.55f, 0.6f}, 0.24f), Circle(p, {-0.55f, 0.0f}, 0.24f));
        d = Union(d, Circle(p, {0.55f, -0.6f}, 0.24f));
        d = Union(d, Segment(p, {-0.55f, 0.0f}, {0.55f, 0.6f}, 0.08f));
        return Union(d, Segment(p, {-0.55f, 0.0f}, {0.55f, -0.6f}, 0.08f));
    }));
    icons.push_back(Icon("icon_like", [](vec2 p) {
        const float lobes = Union(Circle(p, {-0.36f, 0.28f}, 0.42f), Circle(p, {0.36f, 0.28f}, 0.42f));
        return Union(lobes, Triangle(p, {-0.76f, 0.12f}, {0.76f, 0.12f}, {0.0f, -0.82f}));
    }));
    icons.push_back(Icon("icon_rate", Star));
    icons.push_back(Icon("icon_staff", [](vec2 p) {
        // The circle's top is at -0.1 and the cut runs just below its centre, which leaves a half
        // disc as shoulders. The head's lowest point is 0.42 - 0.32 = 0.1, so a gap of 0.2
        // separates the two.
        const float body = Intersect(Circle(p, {0.0f, -0.8f}, 0.7f), KeepAbove(p, -0.82f));
        return Union(Circle(p, {0.0f, 0.42f}, 0.32f), body);
    }));
    icons.push_back(Icon("icon_inventory", [](vec2 p) {
        // The first cut is 0.9 wide to each side while the box is only 0.8, so it runs out through
        // both edges and splits off a lid. The second is a short slot that stays within the front.
        const float box = Box(p, {0.0f, -0.12f}, {0.8f, 0.62f}, 0.08f);
        return Subtract(Subtract(box, Box(p, {0.0f, 0.3f}, {0.9f, 0.04f})),
                        Box(p, {0.0f, 0.05f}, {0.22f, 0.06f}, 0.03f));
    }));
    icons.push_back(Icon("icon_upgrade", [](vec2 p) {
        float d = Segment(p, {0.0f, -0.72f}, {0.0f, 0.6f}, 0.14f);
        d = Union(d, Segment(p, {0.0f, 0.66f}, {-0.52f, 0.14f}, 0.14f));
        return Union(d, Segment(p, {0.0f, 0.66f}, {0.52f, 0.14f}, 0.14f));
    }));
    return icons;
}

// All styles share a cap: a disc around (0, 0.2) of which only the part above 0.3 is kept,
// slightly smaller for Buzz. Bun, Curly and Long add to it; Short and Buzz use the cap alone
// through the default case.
float HairCap(vec2 p, HairStyle style) {
    const float top =
        Intersect(Circle(p, {0.0f, 0.2f}, style == HairStyle::Buzz ? 0.46f : 0.52f), KeepAbove(p, 0.3f));
    switch (style) {
        case HairStyle::Bun:
            return Union(top, Circle(p, {0.0f, 0.8f}, 0.2f));
        case HairStyle::Curly: {
            float d = top;
            for (int k = 0; k < 7; ++k) {
                // Seven curls spread from 0.35 to 0.35 + 6 * 0.41 = 2.81 radians, about 20 to 161
                // degrees, so they are nearly even on both sides of the crown.
                const float a = 0.35f + static_cast<float>(k) * 0.41f;
                d = Union(d, Circle(p, vec2(std::cos(a), std::sin(a)) * 0.46f + vec2(0.0f, 0.2f), 0.17f));
            }
            return d;
        }
        case HairStyle::Long:
            return Union(top, Union(Box(p, {-0.44f, 0.0f}, {0.1f, 0.42f}, 0.08f),
                                    Box(p, {0.44f, 0.0f}, {0.1f, 0.42f}, 0.08f)));
        default:
            return top;
    }
}

// Gives the hair layer a name that differs by style, as its shape does. The final return covers a
// value outside the listed styles and agrees with HairCap, whose default is the short cut.
const char* HairKey(HairStyle style) {
    switch (style) {
        case HairStyle::Short:
            return "hair_short";
        case HairStyle::Long:
            return "hair_long";
        case HairStyle::Bun:
            return "hair_bun";
        case HairStyle::Curly:
            return "hair_curly";
        case HairStyle::Buzz:
            return "hair_buzz";
    }
    return "hair_short";
}

// A head and shoulders in a round frame, coloured from the slot's look.
df::SpriteSource Portrait(int slot) {
    const EmployeeLook look = LookOf(slot);
    // The look stores colours without alpha, while a layer takes four components.
    const auto opaque = [](glm::vec3 c) { return glm::vec4(c, 1.0f); };
    df::SpriteSource s;
    s.name = "EmployeePic" + std::to_string(slot);
    s.texels = 112;
    const float frame = 0.98f;
    s.layers.push_back({[=](vec2 p) {
                            return Circle(p, {0.0f, 0.0f}, frame);
                        },
                        palette::kPortraitBackdrop, "frame"});
    // Pushed before the neck and face so that they are painted over it and the hair shows only
    // around them. The strands HairCap adds for this style come after the face and lie in front.
    if (look.hairStyle == HairStyle::Long)
        s.layers.push_back({[](vec2 p) {
                                return Box(p, {0.0f, -0.02f}, {0.5f, 0.46f}, 0.3f);
                            },
                            opaque(look.hair), "hair_back"});
    s.layers.push_back(
        {[=](vec2 p) {
             // The large circle peaks at -1.42 + 0.98 = -0.44. Intersecting it with the frame's
             // circle keeps the shirt from spilling out of the round picture.
             return Intersect(Circle(p, {0.0f, -1.42f}, 0.98f), Circle(p, {0.0f, 0.0f}, frame));
         },
         opaque(look.shirt), "shoulders"});
    // Spans -0.58 to -0.18 in height, overlapping the shoulders (top at -0.44) and the face (chin
    // at -0.4), so no backdrop shows between them.
    s.layers.push_back({[](vec2 p) {
                            return Box(p, {0.0f, -0.38f}, {0.15f, 0.2f}, 0.05f);
                        },
                        opaque(look.skin), "neck"});
    s.layers.push_back({[](vec2 p) {
                            return df::sdf::Ellipse(p, {0.0f, 0.08f}, {0.4f, 0.48f});
                        },
                        opaque(look.skin), "face"});
    const HairStyle style = look.hairStyle;
    // The style is captured by value because the shape is called after this function has returned.
    s.layers.push_back({[style](vec2 p) { return HairCap(p, style); }, opaque(look.hair), HairKey(style)});
    s.layers.push_back({[](vec2 p) {
                            return Union(Circle(p, {-0.15f, 0.1f}, 0.085f), Circle(p, {0.15f, 0.1f}, 0.085f));
                        },
                        palette::kEyeWhite, "eye_whites"});
    // Smaller than the whites and pushed after them, so a white rim stays visible around each
    // iris.
    s.layers.push_back({[](vec2 p) {
                            return Union(Circle(p, {-0.15f, 0.09f}, 0.05f), Circle(p, {0.15f, 0.09f}, 0.05f));
                        },
                        opaque(look.eyes), "irises"});
    s.layers.push_back({[](vec2 p) {
                            // Only the bottom of the ring survives: its centre line reaches down
                            // to -0.21 and everything above -0.13 is cut, which leaves a shallow
                            // smile.
                            return Intersect(Ring(p, {0.0f, -0.04f}, 0.17f, 0.028f), KeepBelow(p, -0.13f));
                        },
                        palette::kMouth, "mouth"});
    return s;
}

}  // namespace

std::vector<df::SpriteSource> UiPictures() {
    // The braces below fill ShapeLook by position, so reordering its fields would change these
    // sprites, often without a compile error.
    const glm::vec2 down{0.0f, -1.0f};
    std::vector<df::SpriteSource> all = {
        ShapeSprite("panel", {18.0f, down * 8.0f, 22.0f, 0.5f, 0.05f, {}}),
        ShapeSprite("button", {12.0f, down * 3.0f, 6.0f, 0.35f, 0.12f, {}}),
        ShapeSprite("button_round", {100.0f, down * 3.0f, 6.0f, 0.35f, 0.12f, {}}),
        ShapeSprite("row", {10.0f, {0.0f, 0.0f}, 0.0f, 0.0f, 0.04f, {}}),
        ShapeSprite("notice", {30.0f, down * 4.0f, 14.0f, 0.45f, 0.0f, {}}),
        ShapeSprite("top_bar", {0.0f, down * 3.0f, 12.0f, 0.35f, 0.0f, {}}),
        ShapeSprite("home_background", {0.0f, {0.0f, 0.0f}, 0.0f, 0.0f, 0.22f, {}}),
        ShapeSprite("bar_back", {100.0f, {0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, {}}),
        ShapeSprite("bar_fill", {100.0f, {0.0f, 0.0f}, 0.0f, 0.0f, 0.1f, {}}),
        ShapeSprite("motivation_bar", {100.0f, {0.0f, 0.0f}, 0.0f, 0.0f, 0.0f, palette::kBarTrack}),
    };
    // Icons() returns a temporary that lives until the loop ends; the non-const reference lets
    // each sprite be moved out of it, not copied.
    for (df::SpriteSource& icon : Icons()) all.push_back(std::move(icon));
    // Slots 0 to 4 give the names EmployeePic0 to EmployeePic4.
    for (int slot = 0; slot < 5; ++slot) all.push_back(Portrait(slot));
    return all;
}

}  // namespace art

}  // namespace df::game
