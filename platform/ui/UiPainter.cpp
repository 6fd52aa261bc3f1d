/*
 * Draws the active UI tree into a UiDrawList, in pixels for canvases and in world units for rects
 * standing in the 3D scene. PaintScreen hands each canvas to Walk, which carries scale, alpha and
 * the parent's rect down the tree and calls the image and text painters for each node. PaintWorld
 * takes the nodes outside canvases and lays their quads along the camera's axes. Both passes share
 * the sprite lookup and the cache of fitted texts, and only the end of PaintScreen moves that
 * cache on to the next frame.
 */
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"

namespace df {

namespace {

// Only the colour channels move toward white; alpha stays, so a lighter tint never makes a faded
// control more solid.
glm::vec4 Lighter(glm::vec4 c, float amount) {
    return {glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), c.a};
}

// The cell's part left of x, with its texture coordinates cut to match.
void AddCellLeftOf(UiDrawList& out, glm::vec2 min, glm::vec2 max, const AtlasCell& cell, glm::vec4 colour,
                   float x) {
    // A cut at or before the left edge leaves no quad, so an empty fill adds nothing here.
    if (x <= min.x) return;
    glm::vec2 uvMax = cell.uvMax;
    if (x < max.x) {
        // The texture is cut in the same proportion as the quad, or the picture would be squeezed
        // instead of cropped. A cell from 100 to 200 with u from 0.2 to 0.4, cut at 150, ends at u
        // 0.3.
        uvMax.x = cell.uvMin.x + (cell.uvMax.x - cell.uvMin.x) * (x - min.x) / (max.x - min.x);
        max.x = x;
    }
    out.AddCell(min, max, cell.uvMin, uvMax, colour);
}

}  // namespace

// An empty name means no sprite was asked for and is not logged. A missing one joins unknown_
// before log_ is tested, so a name first met without a log stays unreported after SetLog.
const Sprite* UiPainter::SpriteFor(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const Sprite* sprite = atlas_.FindSprite(name)) return sprite;
    if (unknown_.insert(name).second && log_)
        log_->Write("UI: no picture named " + name + ", drawn as a plain rect");
    return nullptr;
}

void UiPainter::PaintScreen(const std::vector<SceneNode*>& roots, glm::vec2 screen, const EventSystem& events,
                            UiDrawList& out) {
    for (SceneNode* canvas : CanvasesInOrder(roots)) {
        const UiScale scale = ScaleFor(canvas->GetComponent<CanvasScaler>(), screen,
                                       canvas->GetComponent<Canvas>()->scaleFactor);
        // The whole screen in this canvas's units: at factor 2 a screen 1440 pixels wide is 720
        // units wide. It serves as the canvas's own rect in Walk.
        const Rect area{scale.ToCanvas({0.0f, 0.0f}), screen / scale.factor};
        Walk(*canvas, {scale, &events, 1.0f, area}, out);
    }
    // The keyboard's ring goes over everything, so no panel or overlay hides what Enter presses.
    // It grows with a large screen but never gets thinner than on the reference one: on a small
    // page it must still be seen at once.
    if (const auto& ring = events.FocusRing())
        PaintFocusRing({ring->min * screen, ring->size * screen},
                       std::max(std::min(screen.x, screen.y) / 720.0f, 1.0f), out);
    // Texts not drawn this frame are forgotten, so the cache never outlives what is on screen.
    lastFits_.swap(fits_);
    // After the swap fits_ holds the blocks of the frame before, which nobody needs now. World
    // texts are kept by the same swap.
    fits_.clear();
}

const TextBlock& UiPainter::Fitted(const Text& text, glm::vec2 box) {
    return Fitted(text, box, text.fontSize);
}

// Looks in this frame's blocks, then in the last frame's, and fits anew only if both fail. A hit
// in fits_ is returned without comparing the inputs, so within one frame a Text must keep its
// string, size and box. The reference survives later insertions, since unordered_map does not move
// its elements.
const TextBlock& UiPainter::Fitted(const Text& text, glm::vec2 box, float fontSize) {
    if (auto it = fits_.find(&text); it != fits_.end()) return it->second.block;
    auto last = lastFits_.find(&text);
    // The key is only an address, so the inputs themselves must match. The move empties the old
    // entry, which does no harm: the next lookup this frame finds the one in fits_ first.
    if (last != lastFits_.end() && last->second.text == text.text && last->second.fontSize == fontSize &&
        last->second.box == box)
        return fits_.emplace(&text, std::move(last->second)).first->second.block;
    // The string is copied into the entry, so that a later change to the component shows up in the
    // comparison.
    Fit fit{text.text, fontSize, box, FitText(atlas_.Metrics(), text.text, box, fontSize)};
    return fits_.insert_or_assign(&text, std::move(fit)).first->second.block;
}

// The context comes by value: what a node changes in it reaches its children but not its siblings.
void UiPainter::Walk(const SceneNode& node, Context context, UiDrawList& out) {
    if (!node.ActiveInHierarchy()) return;
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Once the product is zero the whole
    // subtree is skipped.
    if (const auto* group = node.GetComponent<CanvasGroup>())
        context.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (context.alpha <= 0.0f) return;

    // The rect from the parent's size, as LayoutRect computes it, without climbing the tree again.
    const auto* layout = node.GetComponent<RectTransform>();
    const Rect rect = node.GetComponent<Canvas>() ? context.parent : LaidOutChild(node, context.parent);

    // A child of a canvas too large for the screen shrinks to fit, with all it holds, as does a
    // node told to fit its parent.
    if (const SceneNode* parent = node.Parent();
        layout && parent && (layout->fit || parent->GetComponent<Canvas>()))
        context.scale = ElementScale(context.scale, rect, *layout, context.parent);

    ControlState state = ControlState::Normal;
    // Dimming goes into the context's alpha and so fades the button's label and icons too, while
    // hover and press tint only the button's own image. A button that takes no presses shows
    // neither tint.
    if (const auto* button = node.GetComponent<Button>()) {
        if (!button->interactable)
            context.alpha *= looks_.dimmedAlpha;
        else if (context.events->IsPressed(&node))
            state = ControlState::Pressed;
        else if (context.events->Hovered() == &node)
            state = ControlState::Hovered;
    }
    // A node without a RectTransform draws nothing itself, but its children are still walked.
    if (layout) {
        const Rect screenRect{context.scale.ToScreen(rect.min), rect.size * context.scale.factor};
        // The image goes first, so a text on the same node lies over it.
        if (const auto* image = node.GetComponent<Image>()) {
            if (layout->rotation != 0.0f)
                PaintTurned(*image, screenRect, layout->rotation, context.alpha, out);
            else
                PaintImage(*image, screenRect, context.scale.factor, state, context.alpha, out);
        }
        if (const auto* text = node.GetComponent<Text>())
            PaintText(*text, rect, context.scale, context.alpha, out);
    }
    // Set only after this node's own rect and scale were found from its parent's; the children are
    // laid out inside this one.
    context.parent = rect;
    // A canvas draws its open panels over the rest, in the order of the stack.
    if (node.GetComponent<Canvas>()) {
        for (const SceneNode* child : DrawOrder(node, context.events)) Walk(*child, context, out);
        return;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), context, out);
}

// Draws one of three things: a picture's layers, a plain rect when there is no sprite, or a
// rounded shape with optional track and shadow. The rect is in pixels already; factor brings the
// shape's own measures to pixels.
void UiPainter::PaintImage(const Image& image, Rect rect, float factor, ControlState state, float alpha,
                           UiDrawList& out) {
    // With the default looks a channel of 0.5 becomes 0.58 when hovered and 0.39 when pressed.
    glm::vec4 colour = image.color;
    if (state == ControlState::Hovered) colour = Lighter(colour, looks_.hoverLighten);
    if (state == ControlState::Pressed)
        colour = {glm::vec3(colour) * (1.0f - looks_.pressedDarken), colour.a};
    colour.a *= alpha;
    const glm::vec2 min = rect.min, max = rect.min + rect.size;
    // The x where the fill ends: a rect from 100 to 300 with a shown fill of 0.25 is cut at 150.
    const float fillX = image.filled ? min.x + rect.size.x * image.ShownFill() : max.x;
    const Sprite* sprite = SpriteFor(image.sprite);

    if (sprite && sprite->IsPicture()) {
        // Pictures keep their square, centred in the rect.
        const float side = std::min(rect.size.x, rect.size.y);
        const glm::vec2 centre = min + rect.size * 0.5f;
        for (const Sprite::Layer& layer : sprite->layers) {
            // Padding is the empty share on each side of the cell, so the cell is drawn larger for
            // the picture to fill the square: side 80 with padding 0.1 gives a cell of 100. It
            // must stay below 0.5.
            const float cellSide = side / (1.0f - 2.0f * layer.padding);
            const glm::vec2 half(cellSide * 0.5f);
            // The image's colour multiplies each layer's, so tint and fade reach them all. The cut
            // is measured across the whole rect, not the centred square.
            AddCellLeftOf(out, centre - half, centre + half, layer.cell, layer.colour * colour, fillX);
        }
        return;
    }
    if (!sprite) {
        const AtlasCell& solid = atlas_.Solid();
        AddCellLeftOf(out, min, max, {solid.uvMin, solid.uvMax, solid.texels}, colour, fillX);
        return;
    }
    const ShapeLook& look = sprite->shape;
    const float radius = look.radius * factor;
    // The track spans the full width and is added before the fill that covers it. It fades with
    // the control but takes no hover or press tint.
    if (image.filled && look.track) {
        glm::vec4 track = *look.track;
        track.a *= alpha;
        out.AddRoundedBox(min, max, radius, 0.0f, track, track);
    }
    // A filled shape is a shorter box rather than a cropped one, so its right end is rounded as
    // well.
    const glm::vec2 end{fillX, max.y};
    if (look.shadowAlpha > 0.0f) {
        const glm::vec2 offset = look.shadowOffset * factor;
        // colour.a already holds the control's alpha, so the shadow fades along with its box.
        const glm::vec4 shadow{0.0f, 0.0f, 0.0f, look.shadowAlpha * colour.a};
        out.AddRoundedBox(min + offset, end + offset, radius, look.shadowBlur * factor, shadow, shadow);
    }
    out.AddRoundedBox(min, end, radius, 0.0f, colour, Lighter(colour, look.topLight));
}

void UiPainter::PaintFocusRing(Rect rect, float unit, UiDrawList& out) {
    // A bright band inside a dark one: it shows on the blue controls, the dark panels and the pale
    // office alike.
    const auto frame = [&](float gap, float width, glm::vec4 colour) {
        const glm::vec2 min = rect.min - glm::vec2(gap + width),
                        max = rect.min + rect.size + glm::vec2(gap + width);
        const float w = width;
        // The two horizontal strips own the corners and the vertical ones stop short of them. An
        // overlap would show, as the edge colour is translucent by default.
        out.AddRoundedBox(min, {max.x, min.y + w}, 0.0f, 0.0f, colour, colour);
        out.AddRoundedBox({min.x, max.y - w}, max, 0.0f, 0.0f, colour, colour);
        out.AddRoundedBox({min.x, min.y + w}, {min.x + w, max.y - w}, 0.0f, 0.0f, colour, colour);
        out.AddRoundedBox({max.x - w, min.y + w}, {max.x, max.y - w}, 0.0f, 0.0f, colour, colour);
    };
    // At unit 1 the dark band runs from 2 to 8 pixels outside the rect and the bright one from 3.5
    // to 6.5, leaving 1.5 dark on either side. The dark one must go first.
    frame(2.0f * unit, 6.0f * unit, looks_.ringEdge);
    frame(3.5f * unit, 3.0f * unit, looks_.ring);
}

// Takes only the image's colour: its sprite, its fill and the button tints have no effect on a
// turned image.
void UiPainter::PaintTurned(const Image& image, Rect rect, float degrees, float alpha, UiDrawList& out) {
    glm::vec4 colour = image.color;
    colour.a *= alpha;
    // A turned image is a plain box with round ends: the segments of a chart's line.
    out.AddTurnedBox(rect.min + rect.size * 0.5f, rect.size, degrees,
                     std::min(rect.size.x, rect.size.y) * 0.5f, colour);
}

void UiPainter::PaintText(const Text& text, Rect canvasRect, const UiScale& scale, float alpha,
                          UiDrawList& out) {
    const FontMetrics& font = atlas_.Metrics();
    // Fitted in canvas units and scaled afterwards, so a change of scale alone does not force a
    // new fit.
    const TextBlock& block = Fitted(text, canvasRect.size);
    if (block.lines.empty()) return;
    glm::vec4 colour = text.color;
    colour.a *= alpha;
    const float px = block.size * scale.factor;  // pixels per em on screen
    // Turns glyph measures, kept at the atlas's glyph size, into screen pixels.
    const float k = px / UiAtlas::kGlyphSize;
    const Rect rect{scale.ToScreen(canvasRect.min), canvasRect.size * scale.factor};
    // y grows upward, and the block is centred on the rect's height: a rect from 100 to 160 with a
    // block 40 high has its top at 150.
    const float top = rect.min.y + rect.size.y * 0.5f + block.Height(font) * scale.factor * 0.5f;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        // Whole pixels for the baseline and the line's start keep small text sharp.
        const float baseline =
            std::round(top - (font.Ascent() + static_cast<float>(i) * font.LineHeight()) * px);
        const float width = line.width * px;
        float pen = rect.min.x;
        if (text.alignment == Text::Align::Center) pen += (rect.size.x - width) * 0.5f;
        if (text.alignment == Text::Align::Right) pen += rect.size.x - width;
        // Only the start is rounded. Rounding each glyph's step would add up along the line and
        // spoil its width.
        pen = std::round(pen);
        for (size_t g = 0; g < line.glyphs.size(); ++g) {
            const char32_t c = line.glyphs[g];
            if (g > 0) pen += font.Kerning(line.glyphs[g - 1], c) * px;
            // A character with no glyph or an empty one, such as a space, adds no quad but still
            // advances the pen below.
            if (const GlyphCell* glyph = atlas_.Glyph(c); glyph && glyph->size.x > 0.0f) {
                // The quad's lower left corner: topLeft is measured from the pen on the baseline,
                // so the glyph's height is taken off its y.
                const glm::vec2 at{pen + glyph->topLeft.x * k,
                                   baseline + (glyph->topLeft.y - glyph->size.y) * k};
                out.AddCell(at, at + glyph->size * k, glyph->cell.uvMin, glyph->cell.uvMax, colour);
            }
            pen += font.Advance(c) * px;
        }
    }
}

void UiPainter::PaintWorld(const std::vector<SceneNode*>& roots, glm::vec3 right, glm::vec3 up,
                           UiDrawList& out) {
    // A stack in place of recursion. Roots and children are pushed in reverse, so they come off in
    // tree order, each parent before its children.
    std::vector<const SceneNode*> open(roots.rbegin(), roots.rend());
    while (!open.empty()) {
        const SceneNode* n = open.back();
        open.pop_back();
        // Skips the whole subtree, since its children are never pushed. What is under a canvas
        // belongs to PaintScreen.
        if (!n->ActiveInHierarchy() || n->GetComponent<Canvas>()) continue;
        if (n->GetComponent<Image>() && n->GetComponent<RectTransform>()) PaintBillboard(*n, right, up, out);
        if (n->GetComponent<Text>() && n->GetComponent<RectTransform>()) PaintWorldText(*n, right, up, out);
        for (size_t i = n->ChildCount(); i-- > 0;) open.push_back(n->Child(i));
    }
}

void UiPainter::PaintWorldText(const SceneNode& node, glm::vec3 right, glm::vec3 up, UiDrawList& out) {
    const auto& text = *node.GetComponent<Text>();
    const auto& layout = *node.GetComponent<RectTransform>();
    // Laid out as on a screen of kPerUnit pixels to the world unit, then drawn along the camera's
    // axes: the fitting's smallest sizes and whole-pixel steps are a screen's.
    constexpr float kPerUnit = 200.0f;
    // A box 0.5 units wide is laid out as 100 pixels. The font size is scaled alike, and at()
    // divides both back out.
    const glm::vec2 box = layout.sizeDelta * kPerUnit;
    const TextBlock& block = Fitted(text, box, text.fontSize * kPerUnit);
    if (block.lines.empty()) return;
    const FontMetrics& font = atlas_.Metrics();
    const uint32_t colour = PackColour(text.color);
    const float k = block.size / UiAtlas::kGlyphSize;
    // The node stands at the pivot; stepping back by the pivot's share of the size finds the
    // corner the layout starts from.
    const glm::vec3 lowerLeft = node.Position() - right * (layout.pivot.x * layout.sizeDelta.x) -
                                up * (layout.pivot.y * layout.sizeDelta.y);
    const auto at = [&](glm::vec2 px) { return lowerLeft + (right * px.x + up * px.y) / kPerUnit; };
    const float top = box.y * 0.5f + block.Height(font) * 0.5f;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        const float baseline = top - (font.Ascent() + static_cast<float>(i) * font.LineHeight()) * block.size;
        // World text is centred whatever its alignment says, and neither pen nor baseline is
        // rounded, as these pixels are not the screen's.
        float pen = (box.x - line.width * block.size) * 0.5f;
        for (size_t g = 0; g < line.glyphs.size(); ++g) {
            const char32_t c = line.glyphs[g];
            if (g > 0) pen += font.Kerning(line.glyphs[g - 1], c) * block.size;
            if (const GlyphCell* glyph = atlas_.Glyph(c); glyph && glyph->size.x > 0.0f) {
                const glm::vec2 corner{pen + glyph->topLeft.x * k,
                                       baseline + (glyph->topLeft.y - glyph->size.y) * k};
                const glm::vec2 size = glyph->size * k / kPerUnit;
                const AtlasCell& cell = glyph->cell;
                // The quad starts at its lower left, which is uvMax.y in the atlas because v grows
                // downward there; hence the negative second texture axis.
                out.AddQuad(at(corner), right * size.x, up * size.y, {cell.uvMin.x, cell.uvMax.y},
                            {cell.uvMax.x - cell.uvMin.x, 0.0f}, {0.0f, cell.uvMin.y - cell.uvMax.y}, colour,
                            colour, glm::vec4(0.0f));
            }
            pen += font.Advance(c) * block.size;
        }
    }
}

void UiPainter::PaintBillboard(const SceneNode& node, glm::vec3 right, glm::vec3 up, UiDrawList& out) {
    const auto& image = *node.GetComponent<Image>();
    const auto& layout = *node.GetComponent<RectTransform>();
    const glm::vec2 size = layout.sizeDelta;
    const Sprite* sprite = SpriteFor(image.sprite);
    // A picture or a missing sprite falls back to the default shape. The radius is used in world
    // units here, with no scale factor.
    const ShapeLook look = sprite && !sprite->IsPicture() ? sprite->shape : ShapeLook{};
    // The pivot sits at the node; the box's lower left corner is found from it along the camera axes.
    const glm::vec3 lowerLeft =
        node.Position() - right * (layout.pivot.x * size.x) - up * (layout.pivot.y * size.y);
    // The quad reaches past the box by a tenth of its shorter side, all round.
    const float margin = 0.1f * std::min(size.x, size.y);
    auto box = [&](float width, glm::vec4 colour) {
        if (width <= 0.0f || colour.a <= 0.0f) return;
        const glm::vec2 half{width * 0.5f, size.y * 0.5f};
        // A short fill may be narrower than the corners: the radius is held to half the shorter
        // side of the part drawn.
        const float radius = std::clamp(look.radius, 0.0f, std::min(half.x, half.y));
        const glm::vec3 a = lowerLeft - (right + up) * margin;
        const glm::vec2 span{width + 2.0f * margin, size.y + 2.0f * margin};
        const uint32_t c = PackColour(colour);
        // The quad's coordinates are measured from the box's centre: a box 2 by 1 has margin 0.1
        // and runs from -1.1 to 1.1 across and -0.6 to 0.6 up.
        out.AddQuad(a, right * span.x, up * span.y, -half - glm::vec2(margin), {span.x, 0.0f}, {0.0f, span.y},
                    c, c, {half, radius, 0.0f});
    };
    if (image.filled && look.track) box(size.x, *look.track);
    // Every width starts from the same lower left corner, so the fill grows rightward over the
    // track added before it.
    box(size.x * (image.filled ? image.ShownFill() : 1.0f), image.color);
}

}  // namespace df
