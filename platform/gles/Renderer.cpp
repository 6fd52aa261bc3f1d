#include "platform/gles/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/core/SceneNode.h"
#include "platform/gles/Gl.h"
#include "platform/gles/Program.h"
#include "platform/gles/Shaders.h"
#include "platform/physics/Camera.h"
#include "platform/render/Projection.h"

namespace df::gles {

namespace {

// The light of the office: a warm key from high over the windows in the back wall, a little from
// the left, so shadows fall toward the camera and to the right where they are seen; a pale sky
// above and a warm bounce from the sunlit floor (the lit shader adds a cool fill from the
// camera's side).
const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.35f, 0.8f, 0.5f));
const glm::vec3 kSunColour{1.40f, 1.20f, 0.95f};
const glm::vec3 kSky{0.40f, 0.46f, 0.56f};
const glm::vec3 kGround{0.42f, 0.36f, 0.29f};
// What shows where no surface is: the space round the open side of the office.
const glm::vec3 kBackdrop{0.76f, 0.80f, 0.84f};

constexpr GLuint kInstanceStride = sizeof(render::Instance);

}  // namespace

struct Renderer::Gpu {
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    std::vector<Mesh> meshes;

    GLuint lit = 0, shadow = 0;
    struct {
        GLint viewProjection, sunViewProjection, toSun, normalOffset, shadowMap, sunColour, sky, ground, eye,
            shininess, specular, emissive, codeLines, unlit, time, shadowTexel;
    } u{};
    GLint shadowSun = -1;

    // The instances of a frame, in one of two buffers taken in turn so a GPU never waits on the
    // one it still reads.
    GLuint instanceBuffers[2] = {};
    GLsizeiptr instanceCapacity[2] = {};
    int instanceTurn = 0;
    GLuint boundInstances = 0;

    GLuint shadowFbo = 0, shadowMap = 0;
    GLuint msaaFbo = 0, msaaColour = 0, msaaDepth = 0;
    GLuint frameFbo = 0, frameColour = 0, frameDepth = 0;

    ~Gpu() {
        for (Mesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        glDeleteBuffers(2, instanceBuffers);
        glDeleteProgram(lit);
        glDeleteProgram(shadow);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowMap);
        glDeleteFramebuffers(1, &msaaFbo);
        glDeleteRenderbuffers(1, &msaaColour);
        glDeleteRenderbuffers(1, &msaaDepth);
        glDeleteFramebuffers(1, &frameFbo);
        glDeleteRenderbuffers(1, &frameColour);
        glDeleteRenderbuffers(1, &frameDepth);
    }
};

std::unique_ptr<Renderer> Renderer::Create(const render::MeshLibrary& meshes, Settings settings,
                                           std::string& why) {
    std::unique_ptr<Renderer> r(new Renderer(meshes, settings));
    if (!r->Init(why)) return nullptr;
    return r;
}

Renderer::Renderer(const render::MeshLibrary& meshes, Settings settings)
    : meshes_(meshes), list_(meshes, materials_), settings_(settings), gpu_(std::make_unique<Gpu>()) {}

Renderer::~Renderer() = default;

bool Renderer::Init(std::string& why) {
    Gpu& g = *gpu_;
    g.lit = LinkProgram(kLitVertexShader, kLitFragmentShader, why);
    if (!g.lit) return false;
    g.shadow = LinkProgram(kShadowVertexShader, kShadowFragmentShader, why);
    if (!g.shadow) return false;
    auto at = [&g](const char* name) { return glGetUniformLocation(g.lit, name); };
    g.u = {at("uViewProjection"),
           at("uSunViewProjection"),
           at("uToSun"),
           at("uNormalOffset"),
           at("uShadowMap"),
           at("uSunColour"),
           at("uSky"),
           at("uGround"),
           at("uEye"),
           at("uShininess"),
           at("uSpecular"),
           at("uEmissive"),
           at("uCodeLines"),
           at("uUnlit"),
           at("uTime"),
           at("uShadowTexel")};
    g.shadowSun = glGetUniformLocation(g.shadow, "uSunViewProjection");
    glUseProgram(g.lit);
    glUniform1i(g.u.shadowMap, 0);
    glUseProgram(0);
    glGenBuffers(2, g.instanceBuffers);

    // A 16-bit depth map is enough for a room this size once the sun's box is fitted tightly.
    const int size = std::max(256, settings_.shadowMapSize);
    glGenTextures(1, &g.shadowMap);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowMap, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        why = "the shadow map cannot be drawn to";
        return false;
    }
    settings_.shadowMapSize = size;

    // Never more than asked: software rasterisers pay for every sample.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(settings_.samples, 0, std::max(0, static_cast<int>(maxSamples)));
    return true;
}

void Renderer::UploadMeshes() {
    Gpu& g = *gpu_;
    for (Gpu::Mesh& m : g.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    g.meshes.assign(meshes_.Size(), {});
    for (size_t id = 0; id < meshes_.Size(); ++id) {
        const render::MeshData& data = meshes_.Data(static_cast<int>(id));
        Gpu::Mesh& m = g.meshes[id];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(render::MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(render::MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(render::MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(render::MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(render::MeshVertex, tint)));
        for (GLuint a = 3; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
    meshVersion_ = meshes_.Version();
}

void Renderer::Resize(glm::ivec2 size) {
    Gpu& g = *gpu_;
    size_ = size;
    auto renderbuffer = [size](GLuint& rb, int samples, GLenum format) {
        if (!rb) glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    };
    if (!g.frameFbo) glGenFramebuffers(1, &g.frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
    renderbuffer(g.frameColour, 0, GL_RGBA8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.frameColour);
    if (samples_ == 0) {
        // No multisampling: the scene is drawn straight into the frame, which then needs a depth.
        renderbuffer(g.frameDepth, 0, GL_DEPTH_COMPONENT24);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.frameDepth);
        return;
    }
    if (!g.msaaFbo) glGenFramebuffers(1, &g.msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.msaaFbo);
    renderbuffer(g.msaaColour, samples_, GL_RGBA8);
    renderbuffer(g.msaaDepth, samples_, GL_DEPTH_COMPONENT24);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.msaaColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.msaaDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawGroups(const std::vector<render::DrawGroup>& groups, bool lit) {
    Gpu& g = *gpu_;
    for (const render::DrawGroup& group : groups) {
        if (static_cast<size_t>(group.mesh) >= g.meshes.size()) continue;
        const Gpu::Mesh& mesh = g.meshes[static_cast<size_t>(group.mesh)];
        if (lit) {
            const render::Material& m = materials_.Get(group.material);
            // Rough surfaces spread a dim highlight wide, polished ones a bright one small.
            glUniform1f(g.u.shininess, std::exp2(9.0f * (1.0f - m.roughness) + 1.0f));
            glUniform1f(g.u.specular, 0.5f * (1.0f - m.roughness));
            glUniform1f(g.u.emissive, m.emissive);
            glUniform1f(g.u.codeLines, m.codeLines ? 1.0f : 0.0f);
            glUniform1f(g.u.unlit, m.unlit ? 1.0f : 0.0f);
        }
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.boundInstances);
        // No base instance in ES 3.0: the instance attributes point at the group's first one.
        const GLintptr first = static_cast<GLintptr>(group.first) * kInstanceStride;
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(
                3 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                reinterpret_cast<const void*>(first + static_cast<GLintptr>(a * sizeof(glm::vec4))));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(group.count));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long>(mesh.count / 3) * static_cast<long>(group.count);
    }
}

bool Renderer::ShadowsMoved(const glm::mat4& sun) {
    const std::vector<render::DrawGroup>& groups = list_.Casters();
    const std::vector<render::Instance>& instances = list_.Instances();
    bool same = sun == shadowSun_ && groups.size() == shadowGroups_.size();
    size_t at = 0;
    for (size_t i = 0; same && i < groups.size(); ++i) {
        const render::DrawGroup& g = groups[i];
        same =
            g.mesh == shadowGroups_[i].mesh && g.count == shadowGroups_[i].count &&
            std::memcmp(&instances[g.first], &shadowInstances_[at], g.count * sizeof(render::Instance)) == 0;
        at += g.count;
    }
    if (same) return false;
    shadowSun_ = sun;
    shadowGroups_ = groups;
    shadowInstances_.clear();
    for (const render::DrawGroup& g : groups)
        shadowInstances_.insert(shadowInstances_.end(), instances.begin() + g.first,
                                instances.begin() + g.first + g.count);
    return true;
}

void Renderer::ShadowPass(const glm::mat4& sun) {
    Gpu& g = *gpu_;
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Back faces into the map keep a lit surface from shadowing itself.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(g.shadow);
    glUniformMatrix4fv(g.shadowSun, 1, GL_FALSE, &sun[0][0]);
    DrawGroups(list_.Casters(), false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

void Renderer::Render(const std::vector<SceneNode*>& roots, const Camera* camera, glm::ivec2 framebuffer,
                      glm::vec2 window, double time) {
    Gpu& g = *gpu_;
    stats_ = {};
    framebuffer = glm::max(framebuffer, glm::ivec2(1));
    if (framebuffer != size_) Resize(framebuffer);
    if (meshVersion_ != meshes_.Version()) UploadMeshes();

    glm::vec3 eye(0.0f), right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    glm::mat4 view(1.0f), projection(1.0f);
    if (camera) {
        const SceneNode& n = camera->Node();
        eye = n.Position();
        const glm::quat rotation = n.Rotation();
        right = rotation * right;
        up = rotation * up;
        forward = rotation * forward;
        view = render::ViewMatrix(eye, rotation);
        projection = render::Perspective(
            camera->fieldOfView, static_cast<float>(framebuffer.x) / static_cast<float>(framebuffer.y),
            camera->nearClip, camera->farClip);
    }
    const glm::mat4 viewProjection = projection * view;

    const auto start = std::chrono::steady_clock::now();
    if (camera)
        list_.Build(roots, eye, forward);
    else
        list_.Build({}, eye, forward);
    stats_.buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats_.instances = static_cast<int>(list_.Instances().size());

    // This frame's instances into the buffer whose turn it is.
    const auto bytes = static_cast<GLsizeiptr>(list_.Instances().size() * sizeof(render::Instance));
    g.instanceTurn ^= 1;
    g.boundInstances = g.instanceBuffers[g.instanceTurn];
    glBindBuffer(GL_ARRAY_BUFFER, g.boundInstances);
    GLsizeiptr& capacity = g.instanceCapacity[g.instanceTurn];
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list_.Instances().data());

    const glm::mat4 sun =
        render::SunViewProjection(kToSun, list_.BoundsMin(), list_.BoundsMax(), settings_.shadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (ShadowsMoved(sun)) {
        ShadowPass(sun);
        stats_.shadowsDrawn = true;
    }

    // The lit pass.
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? g.msaaFbo : g.frameFbo);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    const glm::vec3 backdrop = glm::pow(kBackdrop, glm::vec3(1.0f));
    glClearColor(backdrop.r, backdrop.g, backdrop.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The scene's axes are left-handed, so the view mirrors and outside faces turn clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(g.lit);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
    glUniformMatrix4fv(g.u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(g.u.sunViewProjection, 1, GL_FALSE, &sun[0][0]);
    glUniform3fv(g.u.toSun, 1, &kToSun[0]);
    glUniform3fv(g.u.sunColour, 1, &kSunColour[0]);
    glUniform3fv(g.u.sky, 1, &kSky[0]);
    glUniform3fv(g.u.ground, 1, &kGround[0]);
    glUniform3fv(g.u.eye, 1, &eye[0]);
    glUniform1f(g.u.time, static_cast<float>(std::fmod(time, 3600.0)));
    glUniform1f(g.u.shadowTexel, 1.0f / static_cast<float>(settings_.shadowMapSize));
    // About one texel of the map along the normal, so sloped surfaces do not shadow themselves.
    const glm::vec3 extent = list_.BoundsMax() - list_.BoundsMin();
    glUniform1f(g.u.normalOffset, 1.5f * glm::length(extent) / static_cast<float>(settings_.shadowMapSize));
    DrawGroups(list_.Opaque(), true);

    if (!worldOverlays_.empty()) {
        WorldOverlayPass::Frame f{view, projection, viewProjection, eye,    right,
                                  up,   forward,    framebuffer,    window, time};
        for (WorldOverlayPass* pass : worldOverlays_) {
            glBindVertexArray(0);
            glUseProgram(0);
            pass->DrawInWorld(f);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? g.msaaFbo : g.frameFbo);
        glViewport(0, 0, framebuffer.x, framebuffer.y);
        glUseProgram(g.lit);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.shadowMap);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }

    if (!list_.Transparent().empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawGroups(list_.Transparent(), true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);

    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.frameFbo);
        glBlitFramebuffer(0, 0, framebuffer.x, framebuffer.y, 0, 0, framebuffer.x, framebuffer.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        const GLenum dropped[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, g.msaaFbo);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, dropped);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glUseProgram(0);
    if (!overlays_.empty()) {
        const OverlayPass::Frame f{framebuffer, window, time};
        for (OverlayPass* pass : overlays_) {
            glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
            glViewport(0, 0, framebuffer.x, framebuffer.y);
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glBindVertexArray(0);
            glUseProgram(0);
            pass->DrawOverlay(f);
        }
    }

    // Shown with a plain copy: the window's own framebuffer may have no alpha or another format.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, framebuffer.x, framebuffer.y, 0, 0, framebuffer.x, framebuffer.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Texture Renderer::ReadPixels(int x, int y, int width, int height) const {
    Texture texture(width, height);
    if (texture.pixels.empty() || size_.x <= 0 || !gpu_->frameFbo) return texture;
    // The part of the rectangle on the frame, in GL's rows (counted from the bottom).
    const int x0 = std::max(0, x), x1 = std::min(size_.x, x + texture.width);
    const int y0 = std::max(0, y), y1 = std::min(size_.y, y + texture.height);
    if (x0 >= x1 || y0 >= y1) return texture;
    std::vector<uint8_t> rows(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, size_.y - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int sy = y0; sy < y1; ++sy) {
        const size_t from = static_cast<size_t>(y1 - 1 - sy) * rowBytes;
        const size_t to =
            (static_cast<size_t>(sy - y) * static_cast<size_t>(texture.width) + static_cast<size_t>(x0 - x)) *
            4;
        std::copy(rows.begin() + static_cast<std::ptrdiff_t>(from),
                  rows.begin() + static_cast<std::ptrdiff_t>(from + rowBytes),
                  texture.pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return texture;
}

void Renderer::AddOverlay(OverlayPass* pass) {
    if (pass && std::find(overlays_.begin(), overlays_.end(), pass) == overlays_.end())
        overlays_.push_back(pass);
}

void Renderer::RemoveOverlay(OverlayPass* pass) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), pass), overlays_.end());
}

void Renderer::AddWorldOverlay(WorldOverlayPass* pass) {
    if (pass && std::find(worldOverlays_.begin(), worldOverlays_.end(), pass) == worldOverlays_.end())
        worldOverlays_.push_back(pass);
}

void Renderer::RemoveWorldOverlay(WorldOverlayPass* pass) {
    worldOverlays_.erase(std::remove(worldOverlays_.begin(), worldOverlays_.end(), pass),
                         worldOverlays_.end());
}

}  // namespace df::gles
