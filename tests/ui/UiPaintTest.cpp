/*
 * Paints small scene trees into draw lists and checks the vertices that come out: their positions,
 * their packed colours and how many quads there are. A test builds nodes, sets their components,
 * runs a painter for the screen or the world, and reads the list, where a quad takes four vertices
 * and later quads lie over earlier ones. The atlas of glyphs and pictures is built once and
 * shared, while trees, event state and lists belong to the test using them. The first tests check
 * the atlas itself, both its packing and the art it holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/UiPainter.h"
#include "scenes/art/EmployeeLook.h"
#include "scenes/art/UiPictures.h"

using namespace df;
using namespace df::game;

namespace {

// Both objects are built on the first call and kept for the rest of the run. The face is declared
// first because the atlas is made from it, and statics are destroyed in reverse order, so it also
// outlives the atlas.
const UiAtlas& Atlas() {
    static const std::unique_ptr<FontFace> face = LoadFontFace(UiFontData());
    static const UiAtlas atlas(*face, art::UiPictures());
    return atlas;
}

SceneNode& Element(SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    SceneNode& n = parent.AddChild(name);
    n.SetLocalPosition({at, 0.0f});
    n.AddComponent<RectTransform>().sizeDelta = size;
    return n;
}

// A one-canvas scene with its own painter, log and event state. Member order matters: canvas is
// made from root and painter takes the address of log, so both must come after what they use.
struct Painted {
    SceneNode root{"root"};
    SceneNode& canvas = root.AddChild("Canvas");
    Log log;
    UiPainter painter{Atlas(), &log};
    EventSystem events;
    UiDrawList list;
    Painted() {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
    }
    // The list is cleared first, so its counts are for this frame alone. The returned reference is
    // to the same member each time: a later Paint changes what an earlier result shows. At the
    // default 1280x720 one layout unit is one pixel.
    const UiDrawList& Paint(glm::vec2 screen = {1280, 720}) {
        list.Clear();
        painter.PaintScreen({&root}, screen, events, list);
        return list;
    }
};

// Red sits in the lowest byte and alpha in the highest, so 0xFF0000FF gives (1, 0, 0, 1). The
// shift binds tighter than the mask, and alpha needs no mask because nothing is left above it.
glm::vec4 Unpack(uint32_t c) {
    return glm::vec4(c & 255u, c >> 8 & 255u, c >> 16 & 255u, c >> 24) / 255.0f;
}

// The extent of the quads from vertex first on.
std::pair<glm::vec2, glm::vec2> Bounds(const UiDrawList& list, size_t first = 0) {
    // The limits start inside out so that the first vertex replaces both. An empty list returns
    // them as they are, with lo above hi, so callers check for quads first.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = first; i < list.vertices.size(); ++i) {
        lo = glm::min(lo, glm::vec2(list.vertices[i].position));
        hi = glm::max(hi, glm::vec2(list.vertices[i].position));
    }
    return {lo, hi};
}

}  // namespace

TEST(UiAtlasTest, CellsArePackedApartAndEverySpriteOfTheArtResolves) {
    AtlasPacker packer(64, 2);
    // The widths run from 10 to 21 and add up to 186, far more than the 64 of the atlas, so the
    // packer has to use several rows. The heights vary from 7 to 11 to make those rows uneven.
    for (int i = 0; i < 12; ++i)
        packer.Add(10 + i, 7 + i % 5, std::vector<uint8_t>(static_cast<size_t>((10 + i) * (7 + i % 5)), 200));
    AtlasImage image;
    std::vector<AtlasCell> cells;
    ASSERT_TRUE(packer.Pack(image, cells));
    EXPECT_EQ(image.width, 64);
    for (size_t a = 0; a < cells.size(); ++a) {
        // Cells come back in texture coordinates from 0 to 1; multiplying by the image size turns
        // them into pixels.
        const glm::vec2 lo = cells[a].uvMin * glm::vec2(image.width, image.height);
        const glm::vec2 hi = cells[a].uvMax * glm::vec2(image.width, image.height);
        EXPECT_GE(lo.x, 2.0f);
        EXPECT_LE(hi.y, static_cast<float>(image.height) - 2.0f);
        // The cells were filled with 200, so finding it at the corner shows the pixels were copied
        // to where the coordinates point.
        EXPECT_EQ(image.At(static_cast<int>(lo.x), static_cast<int>(lo.y)), 200);
        for (size_t b = a + 1; b < cells.size(); ++b) {
            const glm::vec2 lo2 = cells[b].uvMin * glm::vec2(image.width, image.height);
            const glm::vec2 hi2 = cells[b].uvMax * glm::vec2(image.width, image.height);
            // Two cells are apart if a gap of at least 2 pixels separates them along either axis:
            // one ending at x = 12 clears another starting at 14. Without the gap, filtered
            // sampling at a cell's edge could pick up its neighbour.
            const bool apart =
                hi.x + 2 <= lo2.x || hi2.x + 2 <= lo.x || hi.y + 2 <= lo2.y || hi2.y + 2 <= lo.y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
    // A cell 20 wide can't fit an atlas 16 wide, and Pack has to report that by returning false.
    AtlasPacker narrow(16, 2);
    narrow.Add(20, 4, std::vector<uint8_t>(80));
    EXPECT_FALSE(narrow.Pack(image, cells));

    const UiAtlas& atlas = Atlas();
    EXPECT_LE(atlas.Image().width * atlas.Image().height, 2048 * 2048);
    for (char32_t c : UiCharacters()) EXPECT_NE(atlas.Glyph(c), nullptr) << static_cast<uint32_t>(c);
    for (const char* name :
         {"panel",           "button",        "row",           "notice",         "top_bar",
          "home_background", "bar_back",      "bar_fill",      "motivation_bar", "volume_on",
          "volume_off",      "icon_coin",     "icon_clock",    "icon_project",   "icon_Desk",
          "icon_Chair",      "icon_Keyboard", "icon_Computer", "icon_close",     "icon_back",
          "icon_share",      "icon_like",     "icon_rate",     "icon_staff",     "icon_inventory",
          "icon_upgrade"})
        EXPECT_NE(atlas.FindSprite(name), nullptr) << name;
}

TEST(UiAtlasTest, EachPortraitIsDrawnFromItsEmployeesLook) {
    std::set<std::vector<uint32_t>> seen;
    for (int slot = 0; slot < 5; ++slot) {
        const Sprite* portrait = Atlas().FindSprite("EmployeePic" + std::to_string(slot));
        ASSERT_NE(portrait, nullptr);
        ASSERT_TRUE(portrait->IsPicture());
        const art::EmployeeLook look = art::LookOf(slot);
        // The set answers whether a colour is used at all; the vector keeps the layers' order and
        // repeats, and serves as the portrait's fingerprint.
        std::set<uint32_t> colours;
        std::vector<uint32_t> all;
        for (const auto& layer : portrait->layers) {
            colours.insert(PackColour(layer.colour));
            all.push_back(PackColour(layer.colour));
        }
        // The look's colours have no alpha, so they are packed as opaque and match only a layer
        // that is fully opaque too.
        for (glm::vec3 part : {look.skin, look.hair, look.eyes, look.shirt})
            EXPECT_TRUE(colours.count(PackColour(glm::vec4(part, 1.0f)))) << slot;
        // The insert fails if an earlier slot had the same colours in the same order. Shapes are
        // not compared, so portraits differing in shape alone would count as alike.
        EXPECT_TRUE(seen.insert(all).second) << "slot " << slot << " looks like another";
    }
}

TEST(UiPaint, ImagesAreTintedFilledFromTheLeftAndFadedByTheirGroup) {
    // Fill amounts outside 0 to 1 are clamped: 0.25 of the 200 wide bar shows 50, 1.7 shows the
    // full 200, and -0.5 shows nothing.
    const struct {
        float fill;
        float shownWidth;
    } cases[] = {{0.25f, 50.0f}, {1.7f, 200.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases) {
        Painted p;
        SceneNode& n = Element(p.canvas, "Bar", {640, 360}, {200, 20});
        Image& bar = n.AddComponent<Image>();  // no sprite: a plain rect
        bar.filled = true;
        bar.fillAmount = c.fill;
        bar.color = {1.0f, 0.0f, 0.0f, 1.0f};
        const UiDrawList& list = p.Paint({1920, 1080});
        // An empty bar must add no quad at all, and the checks below need a first vertex to read.
        if (c.shownWidth == 0.0f) {
            EXPECT_TRUE(list.Empty());
            continue;
        }
        const auto [lo, hi] = Bounds(list);
        // The position is the bar's centre, and this screen is 1.5 times the layout size. The left
        // edge therefore stays at 540 * 1.5 = 810 whatever the fill, while a quarter fill is 75
        // pixels wide.
        EXPECT_NEAR(lo.x, (640 - 100) * 1.5f, 1e-3f);
        EXPECT_NEAR(hi.x - lo.x, c.shownWidth * 1.5f, 1e-3f) << c.fill;
        EXPECT_EQ(Unpack(list.vertices[0].colour), glm::vec4(1, 0, 0, 1));
    }

    Painted p;
    SceneNode& group = Element(p.canvas, "Group", {640, 360}, {200, 200});
    group.AddComponent<CanvasGroup>().alpha = 0.4f;
    Element(group, "Inner", {0, 0}, {50, 50}).AddComponent<Image>("panel").color = {0.5f, 0.5f, 0.5f, 0.5f};
    const UiDrawList& list = p.Paint();
    ASSERT_FALSE(list.Empty());
    // Shadow first, then the panel at half of the group's 0.4.
    EXPECT_NEAR(Unpack(list.vertices.back().colour).a, 0.2f, 1.0f / 255.0f);
    group.GetComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_TRUE(p.Paint().Empty());
}

TEST(UiPaint, ControlsLookHoveredPressedAndDimmed) {
    Painted p;
    SceneNode& n = Element(p.canvas, "Go", {640, 360}, {200, 80});
    n.AddComponent<Image>().color = {0.2f, 0.4f, 0.6f, 1.0f};
    Button& button = n.AddComponent<Button>();
    Element(n, "Caption", {0, 0}, {180, 60}).AddComponent<Text>("Go");
    // Each call paints a new frame, so it shows the event state as set just before. The button's
    // image is drawn first and its caption last, hence the front vertex here and the back one
    // below.
    auto look = [&p] { return Unpack(p.Paint().vertices[0].colour); };
    auto captionAlpha = [&p] { return Unpack(p.Paint().vertices.back().colour).a; };
    const glm::vec4 normal = look();
    p.events.SetHovered(&n);
    const glm::vec4 hovered = look();
    // The node is still hovered here, so this also shows that the pressed look wins over the
    // hovered one.
    p.events.BeginPress(&n, true);
    const glm::vec4 pressed = look();
    EXPECT_GT(hovered.r, normal.r);
    EXPECT_GT(hovered.b, normal.b);
    EXPECT_LT(pressed.b, normal.b);
    EXPECT_EQ(captionAlpha(), 1.0f);
    // Press and hover are both ended first, so that the dimming measured next comes from
    // interactable alone.
    p.events.EndPress();
    p.events.SetHovered(nullptr);
    button.interactable = false;
    EXPECT_LT(look().a, 0.5f);
    EXPECT_LT(captionAlpha(), 0.5f);  // the whole control dims, caption included
}

TEST(UiPaint, LaterSiblingsAndCanvasesDrawOverEarlierOnes) {
    SceneNode root("root");
    // First in the tree, but its sortOrder puts it on top.
    SceneNode& over = root.AddChild("Over");
    over.AddComponent<Canvas>().sortOrder = 2;
    // All three images cover the same spot, so their order in the list alone decides which one is
    // seen.
    Element(over, "Third", {300, 300}, {10, 10}).AddComponent<Image>().color = {0, 0, 1, 1};
    SceneNode& base = root.AddChild("Base");
    base.AddComponent<Canvas>();
    Element(base, "First", {300, 300}, {10, 10}).AddComponent<Image>().color = {1, 0, 0, 1};
    Element(base, "Second", {300, 300}, {10, 10}).AddComponent<Image>().color = {0, 1, 0, 1};
    UiPainter painter(Atlas());
    EventSystem events;
    UiDrawList list;
    painter.PaintScreen({&root}, {1280, 720}, events, list);
    // Three plain rects of four vertices each; vertices 0, 4 and 8 then start the bottom, middle
    // and top one.
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(Unpack(list.vertices[0].colour), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Unpack(list.vertices[4].colour), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Unpack(list.vertices[8].colour), glm::vec4(0, 0, 1, 1));
}

TEST(UiPaint, AnUnknownSpriteIsLoggedOnceAndDrawnAsAPlainRect) {
    Painted p;
    Element(p.canvas, "A", {100, 100}, {40, 40}).AddComponent<Image>("no_such_picture");
    Element(p.canvas, "B", {200, 100}, {40, 40}).AddComponent<Image>("no_such_picture");
    const UiDrawList& list = p.Paint();
    EXPECT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].shape, glm::vec4(0.0f));  // the solid block, not a shape
    // Two images over two frames meet the missing name four times, yet the log must hold a single
    // line.
    p.Paint();
    EXPECT_EQ(p.log.Lines(),
              std::vector<std::string>{"UI: no picture named no_such_picture, drawn as a plain rect"});
}

TEST(UiPaint, TextStaysInsideItsRectAtEveryWindowSize) {
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(960, 540)}) {
        Painted p;
        SceneNode& n = Element(p.canvas, "Label", {640, 360}, {150, 60});
        n.AddComponent<Text>("Motivation is too low: an employee asks to resign.").fontSize = 28.0f;
        const UiDrawList& list = p.Paint(screen);
        ASSERT_FALSE(list.Empty());
        // The three windows share one aspect ratio, so the width alone gives the scale: 1, 1.5 and
        // 0.75.
        const float k = screen.x / 1280.0f;
        const auto [lo, hi] = Bounds(list);
        // Glyph cells carry a padding of distance field around the ink; the ink stays inside.
        const float pad = UiAtlas::kGlyphPadding * 28.0f * k / UiAtlas::kGlyphSize;
        EXPECT_GE(lo.x + pad, (640 - 75) * k - 1.0f);
        EXPECT_LE(hi.x - pad, (640 + 75) * k + 1.0f);
        EXPECT_GE(lo.y + pad, (360 - 30) * k - 1.0f - 6.0f * k);  // descenders reach below the last baseline
        EXPECT_LE(hi.y - pad, (360 + 30) * k + 1.0f);
    }
}

TEST(UiPaint, WorldImagesFaceTheCamera) {
    SceneNode root("root");
    SceneNode& bar = root.AddChild("MotivationBar0");
    bar.SetLocalPosition({2.0f, 2.0f, 1.0f});
    bar.AddComponent<RectTransform>().sizeDelta = {0.8f, 0.1f};
    Image& image = bar.AddComponent<Image>("motivation_bar");
    image.filled = true;
    image.fillAmount = 0.5f;
    SceneNode& canvas = root.AddChild("Canvas");  // screen UI is not drawn in the world
    canvas.AddComponent<Canvas>();
    Element(canvas, "Panel", {10, 10}, {10, 10}).AddComponent<Image>();
    UiPainter painter(Atlas());
    UiDrawList list;
    // The camera looks diagonally, so a quad laid along the world's x axis instead of the camera's
    // right would fail.
    const glm::vec3 right = glm::normalize(glm::vec3(1, 0, 1)), up{0, 1, 0};
    painter.PaintWorld({&root}, right, up, list);
    ASSERT_EQ(list.vertices.size(), 8u);  // the track, then the fill
    // The edge from a quad's first vertex to its second runs along its width, so it gives both
    // direction and length. The track measures 0.8 + 0.02 and the half fill 0.4 + 0.02.
    auto span = [&](size_t quad) {
        return list.vertices[quad * 4 + 1].position - list.vertices[quad * 4].position;
    };
    EXPECT_NEAR(glm::dot(glm::normalize(span(0)), right), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(span(1)) - 0.02f, 0.4f, 1e-4f);  // half the width, with the edge margin
    EXPECT_NEAR(glm::length(span(0)) - 0.02f, 0.8f, 1e-4f);
}

TEST(UiPaint, AWorldTextIsDrawnAlongTheCameraAtItsWorldSize) {
    SceneNode root("root");
    SceneNode& label = root.AddChild("MotivationPercent0");
    label.SetLocalPosition({2.0f, 2.0f, 1.0f});
    label.AddComponent<RectTransform>().sizeDelta = {0.44f, 0.2f};
    Text& text = label.AddComponent<Text>("80%");
    text.fontSize = 0.17f;
    UiPainter painter(Atlas());
    UiDrawList list;
    const glm::vec3 right = glm::normalize(glm::vec3(1, 0, 1)), up{0, 1, 0};
    painter.PaintWorld({&root}, right, up, list);
    ASSERT_EQ(list.vertices.size(), 3u * 4u);  // a glyph each, sampled from the atlas
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : list.vertices) {
        EXPECT_EQ(v.shape, glm::vec4(0.0f));
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The corners of the extent give a true diagonal only because right has x and z of the same
    // sign, so both grow together along the text.
    const glm::vec3 span = hi - lo;
    // Flat along the camera's right and up, inside its box around the node, a glyph's padding aside.
    EXPECT_NEAR(glm::dot(span, glm::vec3(right.z, 0.0f, -right.x)), 0.0f, 1e-5f);
    EXPECT_LT(glm::length(glm::vec2(span.x, span.z)), 0.44f);
    // The lower bound catches text that has collapsed or been shrunk to almost nothing, which the
    // upper bound would let through.
    EXPECT_GT(glm::length(glm::vec2(span.x, span.z)), 0.15f);
    EXPECT_LT(span.y, 0.17f * 1.6f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 2.0f, 0.05f);
}

// The game lays out in its units and a window draws at its own pixels: the ring lands round the
// same share of whatever screen it is drawn on.
TEST(UiPaint, TheFocusRingGoesRoundItsShareOfTheScreenDrawnOn) {
    EventSystem events;
    // The rect is a corner and a size in shares of the screen, so it spans 0.25 to 0.75 on both
    // axes.
    events.SetFocusRing(Rect{{0.25f, 0.25f}, {0.5f, 0.5f}});
    UiPainter painter(Atlas());
    for (const glm::vec2 screen : {glm::vec2(800, 400), glm::vec2(720, 1280), glm::vec2(1920, 1080)}) {
        UiDrawList list;
        // No roots are passed: the ring comes from the event state and is drawn without any
        // canvas.
        painter.PaintScreen({}, screen, events, list);
        ASSERT_FALSE(list.Empty());
        const auto [lo, hi] = Bounds(list);
        // The ring's thickness follows the shorter side but never goes below one pixel per unit.
        // 800x400 stays at 1, while 1920x1080 gives 1.5, putting the left edge at 480 - 12 - 1 =
        // 467.
        const float unit = std::max(std::min(screen.x, screen.y) / 720.0f, 1.0f);
        // Outside the rect by its gap and band, a pixel of antialiasing beyond.
        EXPECT_NEAR(lo.x, screen.x * 0.25f - 8.0f * unit - 1.0f, 0.01f);
        EXPECT_NEAR(hi.y, screen.y * 0.75f + 8.0f * unit + 1.0f, 0.01f);
    }
    events.SetFocusRing(std::nullopt);
    UiDrawList none;
    painter.PaintScreen({}, {800, 400}, events, none);
    EXPECT_TRUE(none.Empty());
}

TEST(UiPaint, AChangedTextIsLaidOutAgain) {
    Painted p;
    Text& text = Element(p.canvas, "Count", {640, 360}, {200, 40}).AddComponent<Text>("7");
    const size_t one = p.Paint().vertices.size();
    EXPECT_EQ(p.Paint().vertices.size(), one);  // the same text, drawn again from the last frame's fit
    // The field is written directly and nobody tells the painter, so it has to notice by itself
    // that its kept layout no longer matches.
    text.text = "777";
    EXPECT_EQ(p.Paint().vertices.size(), 3 * one);
    text.fontSize = 80.0f;  // too tall for its box: shrunk, still three glyphs
    const UiDrawList& list = p.Paint();
    EXPECT_EQ(list.vertices.size(), 3 * one);
    // The glyph quads may exceed the 40 high box only by the distance field's padding, once above
    // and once below.
    EXPECT_LE(Bounds(list).second.y - Bounds(list).first.y,
              40.0f + 2.0f * UiAtlas::kGlyphPadding * 40.0f / 36.0f);
}
