/*
 * Keeps the drawn UI in a texture of the frame's size and lays it over the frame for as long as
 * the list's fingerprint stays the same. Compose decides whether the texture can be used, must be
 * filled first, or whether the caller has to draw the UI itself. Fill draws the texture and sorts
 * the frame's tiles into three stretches of one vertex buffer, which Run then draws with the
 * shader each kind needs. The sorting itself uses no GL: MapOf marks the tiles touched, and
 * MarkOpaque raises those that a solid box fills. Init must succeed before Compose.
 */
#include "platform/gles/UiPassCache.h"

#include <algorithm>
#include <cmath>

#include "platform/gles/Program.h"

namespace df::gles {

namespace {

// Side of a tile in pixels. Smaller tiles follow the UI more closely but give more rectangles to
// draw.
constexpr int kTile = 32;

// Takes corners in pixels from the bottom left. In a frame of 1920 by 1080, (960, 0) gives vScene
// (0.5, 0) and clip position (0, -1). vScene runs from 0 to 1 over the whole frame, so the scene's
// texture may have another size.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
uniform vec2 uSize;
out vec2 vScene;
void main() {
    vScene = aPixel / uSize;
    gl_Position = vec4(vScene * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is the frame's size: each pixel reads its own texel, already premultiplied.
const char* const kUi = R"(#version 300 es
precision highp float;
uniform highp sampler2D uUi;
in vec2 vScene;
out vec4 fragColour;
void main() {
    fragColour = texelFetch(uUi, ivec2(gl_FragCoord.xy), 0);
}
)";

// The 3D picture stretched, filtered as the blit that otherwise stretches it.
const char* const kScene = R"(#version 300 es
precision highp float;
uniform highp sampler2D uScene;
in vec2 vScene;
out vec4 fragColour;
void main() {
    fragColour = texture(uScene, vScene);
}
)";

// Both, blended here as the blend unit would (premultiplied over): one pass over these pixels,
// not two.
const char* const kMixed = R"(#version 300 es
precision highp float;
uniform highp sampler2D uUi;
uniform highp sampler2D uScene;
in vec2 vScene;
out vec4 fragColour;
void main() {
    vec4 ui = texelFetch(uUi, ivec2(gl_FragCoord.xy), 0);
    fragColour = ui + texture(uScene, vScene) * (1.0 - ui.a);
}
)";

// The kind picks the shader when the scene is laid too: kClear needs the scene alone, kOpaque the
// UI alone, kSeeThrough both. A tile in doubt stays kSeeThrough, which is right for any content
// and only costs more.
enum TileKind : uint8_t { kClear, kSeeThrough, kOpaque };

// The tiles of the frame, row by row from the bottom, each marked with what the UI does there.
struct TileMap {
    glm::ivec2 tiles{0};
    int tile = 0;
    glm::ivec2 framebuffer{0};
    std::vector<uint8_t> kinds;

    // No bounds check: callers clamp x and y to tiles first.
    uint8_t& At(int x, int y) {
        return kinds[static_cast<size_t>(y) * static_cast<size_t>(tiles.x) + static_cast<size_t>(x)];
    }
    // The runs of tiles whose kind passes keep.
    template <typename Keep>
    std::vector<UiCoverRun> Runs(Keep keep) {
        std::vector<UiCoverRun> runs;
        for (int y = 0; y < tiles.y; ++y)
            for (int x = 0; x < tiles.x; ++x) {
                if (!keep(At(x, y))) continue;
                int end = x;
                while (end + 1 < tiles.x && keep(At(end + 1, y))) ++end;
                // Tiles 3 to 5 of the bottom row, 32 pixels each, become one run from (96, 0) to
                // (192, 32). The upper corner is cut to the frame, whose last tiles may be
                // partial.
                runs.push_back({{x * tile, y * tile},
                                glm::min(glm::ivec2((end + 1) * tile, (y + 1) * tile), framebuffer)});
                x = end;
            }
        return runs;
    }
};

// Alpha is the top byte: 0xFF000000 passes, 0xFEFFFFFF does not.
bool Opaque(uint32_t colour) {
    return colour >> 24 == 255u;
}

// Marks the tiles whose every pixel lies inside a sharp, opaque, unturned box of the list. Later
// quads cannot make such a pixel see-through again: premultiplied over keeps an alpha of one.
void MarkOpaque(const UiDrawList& list, glm::vec2 toPixels, TileMap& map) {
    // Relies on each quad having four vertices in a row.
    for (size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
        const UiVertex* v = &list.vertices[q];
        const glm::vec4 shape = v[0].shape;
        // The shader treats shape.x above zero as a box and shape.w above zero as a soft edge, so
        // glyphs, pictures and soft boxes drop out here.
        if (shape.x <= 0.0f || shape.y <= 0.0f || shape.w != 0.0f) continue;
        // An unturned box has its centre at position - uv in each of its corners.
        const glm::vec2 centre = glm::vec2(v[0].position) - v[0].uv;
        // All four corners must agree on the centre. With centre (100, 50), a corner at (120, 60)
        // with uv (20, 10) gives the centre back; turned by 90 degrees it lies at (90, 70) and
        // gives (70, 60), while the other corners give other points.
        bool box = true;
        for (int k = 0; k < 4; ++k)
            box = box && Opaque(v[k].colour) && v[k].shape == shape &&
                  glm::all(
                      glm::lessThan(glm::abs(glm::vec2(v[k].position) - v[k].uv - centre), glm::vec2(1e-3f)));
        if (!box) continue;
        // The box less its rounded corners, as two crossed rects, less a pixel of antialiasing.
        const glm::vec2 half(shape.x, shape.y);
        // For centre (100, 60), half size (50, 30), radius 8 and one pixel per unit, the first
        // rect is 42 by 30 about the centre. Less the pixel it spans x 59 to 141 and y 31 to 89,
        // so of the 32-pixel tiles only 2 and 3 of row 1 are opaque.
        for (const glm::vec2 inner : {half - glm::vec2(shape.z, 0.0f), half - glm::vec2(0.0f, shape.z)}) {
            const glm::vec2 low = (centre - inner) * toPixels + 1.0f;
            const glm::vec2 high = (centre + inner) * toPixels - 1.0f;
            if (!(low.x < high.x) || !(low.y < high.y)) continue;
            // These are only candidates, held within the map because a box may hang over the
            // frame's edge. The test in the loop decides.
            const glm::ivec2 from = glm::max(glm::ivec2(glm::floor(low)) / map.tile, glm::ivec2(0));
            const glm::ivec2 to = glm::min(glm::ivec2(glm::floor(high)) / map.tile, map.tiles - 1);
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x) {
                    // A tile cut by the frame's edge ends there.
                    const glm::vec2 min(glm::ivec2(x, y) * map.tile);
                    const glm::vec2 max(glm::min(glm::ivec2(x + 1, y + 1) * map.tile, map.framebuffer));
                    if (glm::all(glm::greaterThanEqual(min, low)) && glm::all(glm::lessThanEqual(max, high)))
                        map.At(x, y) = kOpaque;
                }
        }
    }
}

// The tiles any triangle of the list touches, see-through until shown opaque.
bool MapOf(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer, int tile, TileMap& map) {
    if (window.x <= 0.0f || window.y <= 0.0f || framebuffer.x <= 0 || framebuffer.y <= 0 || tile <= 0)
        return false;
    map.tile = tile;
    map.framebuffer = framebuffer;
    // Rounds up, so that a partial tile counts: 1920 by 1080 gives 60 by 34 tiles of 32, the top
    // row 24 pixels high.
    map.tiles = (framebuffer + tile - 1) / tile;
    map.kinds.assign(static_cast<size_t>(map.tiles.x) * static_cast<size_t>(map.tiles.y), kClear);
    const glm::vec2 toPixels = glm::vec2(framebuffer) / window;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        // Starts inside out. If none of the three indices is valid it stays so, and the triangle
        // is skipped below.
        glm::vec2 low(INFINITY), high(-INFINITY);
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = list.indices[i + k];
            if (index >= list.vertices.size()) continue;
            const glm::vec2 at = glm::vec2(list.vertices[index].position) * toPixels;
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        if (!(low.x <= high.x) || !(low.y <= high.y)) continue;
        if (high.x < 0.0f || high.y < 0.0f || low.x > static_cast<float>(framebuffer.x) ||
            low.y > static_cast<float>(framebuffer.y))
            continue;
        // Whole pixels the triangle can touch, then the tiles they lie in.
        const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor(low)) / tile, glm::ivec2(0), map.tiles - 1);
        // The bounding box may mark too much: a triangle ending at x = 64 also marks tile 2, which
        // starts there. A tile too many costs some blending; one too few would lose UI from the
        // cached picture.
        const glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil(high)) / tile, glm::ivec2(0), map.tiles - 1);
        for (int y = from.y; y <= to.y; ++y)
            for (int x = from.x; x <= to.x; ++x) map.At(x, y) = kSeeThrough;
    }
    // Must follow the loop, which would set opaque tiles back to see-through.
    MarkOpaque(list, toPixels, map);
    return true;
}

void AddRuns(const std::vector<UiCoverRun>& runs, std::vector<glm::vec2>& corners) {
    for (const UiCoverRun& run : runs) {
        const glm::vec2 a(run.min), b(run.max);
        // Six corners a run, as two triangles sharing the diagonal from a to b.
        for (const glm::vec2 c : {a, glm::vec2(b.x, a.y), b, a, b, glm::vec2(a.x, b.y)}) corners.push_back(c);
    }
}

}  // namespace

std::vector<UiCoverRun> CoverOf(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer, int tile) {
    TileMap map;
    if (!MapOf(list, window, framebuffer, tile, map)) return {};
    return map.Runs([](uint8_t kind) { return kind != kClear; });
}

UiTiles TilesOf(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer, int tile) {
    TileMap map;
    if (!MapOf(list, window, framebuffer, tile, map)) return {};
    // Each tile has one kind, so the three lists together cover the frame without overlap.
    return {map.Runs([](uint8_t kind) { return kind == kClear; }),
            map.Runs([](uint8_t kind) { return kind == kSeeThrough; }),
            map.Runs([](uint8_t kind) { return kind == kOpaque; })};
}

UiPassCache::~UiPassCache() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    for (const Program* program : {&ui_, &scene_, &mixed_})
        if (program->id) glDeleteProgram(program->id);
}

bool UiPassCache::Init(std::string& why) {
    const struct {
        Program* program;
        const char* fragment;
    } programs[] = {{&ui_, kUi}, {&scene_, kScene}, {&mixed_, kMixed}};
    for (const auto& p : programs) {
        p.program->id = LinkProgram(kVertex, p.fragment, why);
        if (!p.program->id) {
            why = "the UI's cache: " + why;
            return false;
        }
        p.program->size = glGetUniformLocation(p.program->id, "uSize");
        glUseProgram(p.program->id);
        // A program without one of these samplers yields location -1, which glUniform1i ignores.
        glUniform1i(glGetUniformLocation(p.program->id, "uUi"), 0);
        glUniform1i(glGetUniformLocation(p.program->id, "uScene"), 1);
    }
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer by name, so Fill can give it new data without setting
    // this up again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    return true;
}

void UiPassCache::Fill(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer,
                       const std::function<void()>& draw) {
    if (!fbo_ || textureSize_ != framebuffer) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &texture_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, framebuffer.x, framebuffer.y);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        textureSize_ = framebuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    // Scissor and colour mask limit a clear as well, and would leave parts of the previous UI in
    // the texture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();

    const UiTiles tiles = TilesOf(list, window, framebuffer, kTile);
    std::vector<glm::vec2> corners;
    // Compose relies on this order to find each stretch. With 2 see-through, 1 opaque and 3 clear
    // runs the counts are 12, 6 and 18 corners, starting at 0, 12 and 18.
    AddRuns(tiles.seeThrough, corners);
    seeThrough_ = static_cast<GLsizei>(corners.size());
    AddRuns(tiles.opaque, corners);
    opaque_ = static_cast<GLsizei>(corners.size()) - seeThrough_;
    AddRuns(tiles.clear, corners);
    clear_ = static_cast<GLsizei>(corners.size()) - seeThrough_ - opaque_;
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    if (!corners.empty())
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(glm::vec2)),
                     corners.data(), GL_STATIC_DRAW);
}

// first and count are in corners, not runs. The caller binds the vertex array and the textures
// beforehand.
void UiPassCache::Run(const Program& program, GLint first, GLsizei count, glm::ivec2 framebuffer) const {
    if (count == 0) return;
    glUseProgram(program.id);
    glUniform2f(program.size, static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y));
    glDrawArrays(GL_TRIANGLES, first, count);
}

bool UiPassCache::Compose(uint64_t print, const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer,
                          GLuint target, const std::function<void()>& draw, const SceneImage* scene) {
    if (print == 0) print = 1;
    const bool again = print == lastSeen_;
    // A new print is not cached at once: filling pays off only if the picture stays, so a UI that
    // changes every frame is left to the caller. The held texture is kept meanwhile and serves
    // again if its print returns.
    if (print != held_ && !again) {
        // A refusal with the scene is not noted. Otherwise the plain call that follows for the
        // same frame would take the print for a repeat and fill the texture on its first frame.
        if (scene) return false;
        lastSeen_ = print;
        return false;
    }
    lastSeen_ = print;
    // Sizes are not compared here, so the print has to change with the window and the framebuffer
    // too, or a texture of the wrong size would be laid.
    if (print != held_) {
        Fill(list, window, framebuffer, draw);
        held_ = print;
    }
    // Needed after Fill, which leaves its own framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    if (scene) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, scene->texture);
        // Every pixel is written once, by the one program its tile needs: nothing to blend with.
        glDisable(GL_BLEND);
        Run(mixed_, 0, seeThrough_, framebuffer);
        Run(ui_, seeThrough_, opaque_, framebuffer);
        Run(scene_, seeThrough_ + opaque_, clear_, framebuffer);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    } else {
        // The clear tiles are not drawn on this path: the target keeps what it already shows
        // there.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Run(ui_, 0, seeThrough_, framebuffer);
        // Premultiplied and opaque, these tiles would blend to themselves: a software rasteriser
        // would read every pixel under them for nothing.
        glDisable(GL_BLEND);
        Run(ui_, seeThrough_, opaque_, framebuffer);
    }
    glBindVertexArray(0);
    return true;
}

}  // namespace df::gles
