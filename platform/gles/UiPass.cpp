#include "platform/gles/UiPass.h"

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/gles/Gl.h"
#include "platform/gles/Program.h"
#include "platform/render/Fingerprint.h"

namespace df::gles {

namespace {

const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColour = aColour;
    vShape = aShape;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Glyphs and pictures are distance fields in the atlas, 0.5 on the outline; boxes are measured in
// the shader. Either way the edge is about one pixel wide at every size. Colours stay as authored
// (sRGB) and leave premultiplied.
const char* const kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
out vec4 fragColour;
void main() {
    float field = texture(uAtlas, vUv).r;
    float fieldWidth = max(fwidth(field), 1e-4);
    vec2 q = abs(vUv) - vShape.xy + vShape.z;
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float distWidth = max(fwidth(dist), 1e-4);
    float glyph = smoothstep(0.5 - fieldWidth, 0.5 + fieldWidth, field);
    float sharp = clamp(0.5 - dist / distWidth, 0.0, 1.0);
    float soft = 1.0 - smoothstep(-vShape.w, vShape.w, dist);
    float box = vShape.w > 0.0 ? soft : sharp;
    float alpha = vColour.a * (vShape.x > 0.0 ? box : glyph);
    fragColour = vec4(vColour.rgb * alpha, alpha);
}
)";

}  // namespace

struct UiPass::Gpu {
    GLuint program = 0;
    GLint matrix = -1;
    GLuint texture = 0;
    // One stream for the world's quads and one for the screen's, so neither overwrites the other
    // while the GPU may still read it.
    GLuint vao[2] = {};
    GLuint vertices[2] = {};
    GLuint indices[2] = {};
};

std::unique_ptr<UiPass> UiPass::Create(const UiAtlas& atlas, Log* log, std::string& why) {
    std::unique_ptr<UiPass> pass(new UiPass(atlas, log));
    if (!pass->Init(why)) return nullptr;
    return pass;
}

UiPass::UiPass(const UiAtlas& atlas, Log* log)
    : painter_(atlas, log), atlas_(atlas), gpu_(std::make_unique<Gpu>()) {}

UiPass::~UiPass() {
    Gpu& g = *gpu_;
    glDeleteVertexArrays(2, g.vao);
    glDeleteBuffers(2, g.vertices);
    glDeleteBuffers(2, g.indices);
    glDeleteTextures(1, &g.texture);
    if (g.program) glDeleteProgram(g.program);
}

bool UiPass::Init(std::string& why) {
    Gpu& g = *gpu_;
    g.program = LinkProgram(kVertex, kFragment, why);
    if (!g.program) {
        why = "the UI: " + why;
        return false;
    }
    g.matrix = glGetUniformLocation(g.program, "uMatrix");
    glUseProgram(g.program);
    glUniform1i(glGetUniformLocation(g.program, "uAtlas"), 0);
    glUseProgram(0);

    // The atlas is made once at start-up and never changes: one upload.
    const AtlasImage& image = atlas_.Image();
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(2, g.vao);
    glGenBuffers(2, g.vertices);
    glGenBuffers(2, g.indices);
    for (int s = 0; s < 2; ++s) {
        glBindVertexArray(g.vao[s]);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices[s]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices[s]);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, colour)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, shape)));
    }
    glBindVertexArray(0);
    if (!cache_.Init(why)) return false;
    if (glGetError() != GL_NO_ERROR) {
        why = "the UI's GL objects could not be made";
        return false;
    }
    return true;
}

void UiPass::Draw(const UiDrawList& list, int stream, const glm::mat4& matrix) {
    if (list.Empty()) return;
    Gpu& g = *gpu_;
    glUseProgram(g.program);
    glUniformMatrix4fv(g.matrix, 1, GL_FALSE, &matrix[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glBindVertexArray(g.vao[stream]);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices[stream]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++draws_;
    quads_ += list.indices.size() / 6;
}

uint64_t UiPass::Fingerprint(const UiDrawList& list) {
    const uint64_t h = render::Fingerprint(render::kFingerprintSeed, list.vertices.data(),
                                           list.vertices.size() * sizeof(UiVertex));
    return render::Fingerprint(h, list.indices.data(), list.indices.size() * sizeof(uint32_t));
}

uint64_t UiPass::PrepareInWorld(const WorldOverlayPass::Frame& frame) {
    worldList_.Clear();
    if (world_) painter_.PaintWorld(world_->Roots(), frame.right, frame.up, worldList_);
    return Fingerprint(worldList_);
}

uint64_t UiPass::PrepareOverlay(const OverlayPass::Frame& frame) {
    screenList_.Clear();
    // Laid out in the window's units, whatever the framebuffer's pixels: the pointer uses the same.
    if (world_ && frame.window.x > 0.0f && frame.window.y > 0.0f)
        painter_.PaintScreen(world_->Roots(), frame.window, world_->Ui(), screenList_);
    // The same list over another size of frame is another picture for the cache.
    const float sizes[] = {frame.window.x, frame.window.y, static_cast<float>(frame.framebuffer.x),
                           static_cast<float>(frame.framebuffer.y)};
    screenPrint_ = render::Fingerprint(Fingerprint(screenList_), sizes, sizeof(sizes));
    return screenPrint_;
}

void UiPass::DrawInWorld(const WorldOverlayPass::Frame& frame) {
    // The world pass comes first in a frame: the counts start here.
    draws_ = 0;
    quads_ = 0;
    // Tested against the furniture, but not hiding one another: bars are drawn in tree order.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    Draw(worldList_, 0, frame.viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    worldDraws_ = draws_;
    worldQuads_ = quads_;
}

void UiPass::DrawOverlay(const OverlayPass::Frame& frame) {
    Compose(frame, false);
}

bool UiPass::LayWithScene(const OverlayPass::Frame& frame) {
    return frame.scene != 0 && Compose(frame, true);
}

bool UiPass::Compose(const OverlayPass::Frame& frame, bool withScene) {
    // Also called again for a read back of the same frame, which must not count twice.
    draws_ = worldDraws_;
    quads_ = worldQuads_;
    bool laid = false;
    if (!screenList_.Empty()) {
        const glm::mat4 matrix = glm::ortho(0.0f, frame.window.x, 0.0f, frame.window.y, -1.0f, 1.0f);
        const auto draw = [this, &matrix] { Draw(screenList_, 1, matrix); };
        const SceneImage scene{frame.scene};
        if (cache_.Compose(screenPrint_, screenList_, frame.window, frame.framebuffer, frame.target, draw,
                           withScene ? &scene : nullptr)) {
            // Laid over from the cache: one draw more, of the same quads.
            ++draws_;
            quads_ = worldQuads_ + screenList_.indices.size() / 6;
            laid = withScene;
        } else if (!withScene) {
            draw();
        }
        glDisable(GL_BLEND);
    }
    if (withScene && !laid) return false;
    lastDraws_ = draws_;
    lastQuads_ = quads_;
    return laid;
}

}  // namespace df::gles
