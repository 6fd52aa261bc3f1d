#include "platform/gles/UiPassCache.h"

#include <algorithm>
#include <cmath>

#include "platform/gles/Program.h"

namespace df::gles {

namespace {

constexpr int kTile = 32;

const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPixel;
uniform vec2 uSize;
void main() {
    gl_Position = vec4(aPixel / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is the frame's size: each pixel reads its own texel, already premultiplied.
const char* const kFragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D uUi;
out vec4 fragColour;
void main() {
    fragColour = texelFetch(uUi, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace

std::vector<UiCoverRun> CoverOf(const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer, int tile) {
    std::vector<UiCoverRun> runs;
    if (window.x <= 0.0f || window.y <= 0.0f || framebuffer.x <= 0 || framebuffer.y <= 0 || tile <= 0)
        return runs;
    const glm::ivec2 tiles = (framebuffer + tile - 1) / tile;
    std::vector<uint8_t> covered(static_cast<size_t>(tiles.x) * static_cast<size_t>(tiles.y), 0);
    const glm::vec2 toPixels = glm::vec2(framebuffer) / window;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        glm::vec2 low(INFINITY), high(-INFINITY);
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = list.indices[i + k];
            if (index >= list.vertices.size()) continue;
            const glm::vec2 at = glm::vec2(list.vertices[index].position) * toPixels;
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        if (!(low.x <= high.x) || !(low.y <= high.y)) continue;
        // Whole pixels the triangle can touch, then the tiles they lie in.
        const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor(low)) / tile, glm::ivec2(0), tiles - 1);
        const glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil(high)) / tile, glm::ivec2(0), tiles - 1);
        if (high.x < 0.0f || high.y < 0.0f || low.x > static_cast<float>(framebuffer.x) ||
            low.y > static_cast<float>(framebuffer.y))
            continue;
        for (int y = from.y; y <= to.y; ++y)
            std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(y) * tiles.x + from.x,
                        to.x - from.x + 1, 1);
    }
    for (int y = 0; y < tiles.y; ++y)
        for (int x = 0; x < tiles.x; ++x) {
            if (!covered[static_cast<size_t>(y) * static_cast<size_t>(tiles.x) + static_cast<size_t>(x)])
                continue;
            int end = x;
            while (
                end + 1 < tiles.x &&
                covered[static_cast<size_t>(y) * static_cast<size_t>(tiles.x) + static_cast<size_t>(end + 1)])
                ++end;
            runs.push_back(
                {{x * tile, y * tile}, glm::min(glm::ivec2((end + 1) * tile, (y + 1) * tile), framebuffer)});
            x = end;
        }
    return runs;
}

UiPassCache::~UiPassCache() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    if (program_) glDeleteProgram(program_);
}

bool UiPassCache::Init(std::string& why) {
    program_ = LinkProgram(kVertex, kFragment, why);
    if (!program_) {
        why = "the UI's cache: " + why;
        return false;
    }
    size_ = glGetUniformLocation(program_, "uSize");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uUi"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(0);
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
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();

    std::vector<glm::vec2> corners;
    for (const UiCoverRun& run : CoverOf(list, window, framebuffer, kTile)) {
        const glm::vec2 a(run.min), b(run.max);
        for (const glm::vec2 c : {a, glm::vec2(b.x, a.y), b, a, b, glm::vec2(a.x, b.y)}) corners.push_back(c);
    }
    coverVertices_ = static_cast<GLsizei>(corners.size());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    if (!corners.empty())
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(glm::vec2)),
                     corners.data(), GL_STATIC_DRAW);
}

bool UiPassCache::Compose(uint64_t print, const UiDrawList& list, glm::vec2 window, glm::ivec2 framebuffer,
                          GLuint target, const std::function<void()>& draw) {
    if (print == 0) print = 1;
    const bool again = print == lastSeen_;
    lastSeen_ = print;
    if (print != held_) {
        if (!again) return false;
        Fill(list, window, framebuffer, draw);
        held_ = print;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    if (coverVertices_ == 0) return true;
    glUseProgram(program_);
    glUniform2f(size_, static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, coverVertices_);
    glBindVertexArray(0);
    return true;
}

}  // namespace df::gles
