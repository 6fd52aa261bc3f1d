#include "platform/gles/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/core/SceneNode.h"
#include "platform/gles/FrameTargets.h"
#include "platform/gles/Gl.h"
#include "platform/gles/Program.h"
#include "platform/gles/Shaders.h"
#include "platform/gles/ShadowMaps.h"
#include "platform/physics/Camera.h"
#include "platform/render/Fingerprint.h"
#include "platform/render/MoverRects.h"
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

    // The lit programs, by [material ReceivesOnly][corners in the world], with their uniforms'
    // places (-1 where a program has no use for one).
    struct Lit {
        GLuint id = 0;
        GLint viewProjection, sunViewProjection, toSun, normalOffset, shadowMap, sunColour, sky, ground, eye,
            time, shadowTexel;
    };
    Lit lit[2][2];
    // The merged mesh's two programs as they draw the picture that is kept, with its light.
    Lit keeping[2];
    // Every lit program, to be told the frame's light.
    std::array<Lit*, 6> AllLit() {
        return {&lit[0][0], &lit[0][1], &lit[1][0], &lit[1][1], &keeping[0], &keeping[1]};
    }
    GLuint shadow = 0;
    // Lays the movers' shadows over the kept picture from its kept light.
    GLuint relight = 0;
    GLint relightTexel = -1, relightFlipped = -1;
    GLint shadowSun = -1;
    GLuint lay = 0;
    // The outlines of the movers' shadows, marked in the stencil.
    GLuint mark = 0, markVao = 0, markVertices = 0;
    GLint markSize = -1;

    // The instances of a frame, in one of two buffers taken in turn so a GPU never waits on the
    // one it still reads.
    GLuint instanceBuffers[2] = {};
    GLsizeiptr instanceCapacity[2] = {};
    int instanceTurn = 0;
    GLuint boundInstances = 0;

    // The static batch: its vertices carry the instance's colour and surface, and one identity
    // instance gives the rows, so the lit program draws it as it is.
    GLuint batchVao = 0, batchVertices = 0, batchIndices = 0, identity = 0;
    GLsizei batchCount = 0;
    uint32_t batchVersion = 0;

    ShadowMaps shadows;
    FrameTargets targets;

    ~Gpu() {
        glDeleteVertexArrays(1, &batchVao);
        GLuint batch[] = {batchVertices, batchIndices, identity};
        glDeleteBuffers(3, batch);
        for (Mesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        glDeleteBuffers(2, instanceBuffers);
        for (Lit* program : AllLit()) glDeleteProgram(program->id);
        glDeleteProgram(shadow);
        glDeleteProgram(relight);
        glDeleteProgram(lay);
        glDeleteProgram(mark);
        glDeleteVertexArrays(1, &markVao);
        glDeleteBuffers(1, &markVertices);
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
    for (int receivesOnly = 0; receivesOnly < 2; ++receivesOnly)
        for (int inWorld = 0; inWorld < 3; ++inWorld) {
            // The third place: in the world, keeping its light.
            Gpu::Lit& lit = inWorld < 2 ? g.lit[receivesOnly][inWorld] : g.keeping[receivesOnly];
            lit.id = LinkProgram(LitVertexShader(receivesOnly, inWorld > 0).c_str(),
                                 LitFragmentShader(receivesOnly, inWorld > 0, inWorld == 2).c_str(), why);
            if (!lit.id) return false;
            auto at = [&lit](const char* name) { return glGetUniformLocation(lit.id, name); };
            lit = {lit.id,
                   at("uViewProjection"),
                   at("uSunViewProjection"),
                   at("uToSun"),
                   at("uNormalOffset"),
                   at("uShadowMap"),
                   at("uSunColour"),
                   at("uSky"),
                   at("uGround"),
                   at("uEye"),
                   at("uTime"),
                   at("uShadowTexel")};
            glUseProgram(lit.id);
            glUniform1i(lit.shadowMap, 0);
        }
    glUseProgram(0);
    g.shadow = LinkProgram(kShadowVertexShader, kShadowFragmentShader, why);
    if (!g.shadow) return false;
    g.shadowSun = glGetUniformLocation(g.shadow, "uSunViewProjection");
    g.relight = LinkProgram(kLayVertexShader, RelightFragmentShader().c_str(), why);
    if (!g.relight) return false;
    g.relightTexel = glGetUniformLocation(g.relight, "uShadowTexel");
    g.relightFlipped = glGetUniformLocation(g.relight, "uFlippedRows");
    glUseProgram(g.relight);
    glUniform1i(glGetUniformLocation(g.relight, "uShadowMap"), 0);
    glUniform1i(glGetUniformLocation(g.relight, "uLight"), 1);
    glUniform1i(glGetUniformLocation(g.relight, "uSunAt"), 2);
    g.lay = LinkProgram(kLayVertexShader, kLayFragmentShader, why);
    if (!g.lay) return false;
    glUseProgram(g.lay);
    glUniform1i(glGetUniformLocation(g.lay, "uColour"), 0);
    glUniform1i(glGetUniformLocation(g.lay, "uDepth"), 1);
    g.mark = LinkProgram(kMarkVertexShader, kShadowFragmentShader, why);
    if (!g.mark) return false;
    g.markSize = glGetUniformLocation(g.mark, "uSize");
    glGenVertexArrays(1, &g.markVao);
    glGenBuffers(1, &g.markVertices);
    glBindVertexArray(g.markVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.markVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    glUseProgram(0);
    glGenBuffers(2, g.instanceBuffers);
    g.targets.MatchWindow();

    if (!g.shadows.Resize(settings_.shadowMapSize, why)) return false;
    settings_.shadowMapSize = g.shadows.Size();
    if (const GLubyte* name = glGetString(GL_RENDERER)) glRenderer_ = reinterpret_cast<const char*>(name);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = std::max(0, static_cast<int>(maxSamples));
    SetSamples(settings_.samples);
    return true;
}

void Renderer::SetSamples(int samples) {
    // Never more than asked: software rasterisers pay for every sample.
    samples_ = std::clamp(samples, 0, maxSamples_);
    settings_.samples = samples;
}

void Renderer::SetShadowMapSize(int size) {
    std::string why;
    // A map the GL cannot draw to keeps the size it had.
    if (gpu_->shadows.Resize(size, why))
        settings_.shadowMapSize = gpu_->shadows.Size();
    else
        gpu_->shadows.Resize(settings_.shadowMapSize, why);
}

void Renderer::SetSceneScale(float scale) {
    sceneScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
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
        for (GLuint a = 3; a <= 7; ++a) {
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

void Renderer::UploadBatch() {
    Gpu& g = *gpu_;
    const render::StaticBatch& batch = list_.Batch();
    g.batchVersion = batch.Version();
    g.batchCount = static_cast<GLsizei>(batch.Indices().size());
    if (!g.batchVao) {
        glGenVertexArrays(1, &g.batchVao);
        glGenBuffers(1, &g.batchVertices);
        glGenBuffers(1, &g.batchIndices);
        glGenBuffers(1, &g.identity);
        glBindVertexArray(g.batchVao);
        const glm::vec4 rows[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        glBindBuffer(GL_ARRAY_BUFFER, g.identity);
        glBufferData(GL_ARRAY_BUFFER, sizeof(rows), rows, GL_STATIC_DRAW);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(3 + a);
            glVertexAttribPointer(
                3 + a, 4, GL_FLOAT, GL_FALSE, 0,
                reinterpret_cast<const void*>(static_cast<GLintptr>(a * sizeof(glm::vec4))));
            glVertexAttribDivisor(3 + a, 1);
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.batchVertices);
        static constexpr auto stride = static_cast<GLsizei>(sizeof(render::BatchVertex));
        auto attribute = [](GLuint at, GLint size, GLenum type, GLboolean normalised, size_t offset) {
            glEnableVertexAttribArray(at);
            glVertexAttribPointer(at, size, type, normalised, stride, reinterpret_cast<const void*>(offset));
        };
        attribute(0, 3, GL_FLOAT, GL_FALSE,
                  offsetof(render::BatchVertex, corner) + offsetof(render::MeshVertex, position));
        attribute(1, 3, GL_FLOAT, GL_FALSE,
                  offsetof(render::BatchVertex, corner) + offsetof(render::MeshVertex, normal));
        attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                  offsetof(render::BatchVertex, corner) + offsetof(render::MeshVertex, tint));
        attribute(6, 4, GL_FLOAT, GL_FALSE, offsetof(render::BatchVertex, colour));
        attribute(7, 4, GL_FLOAT, GL_FALSE, offsetof(render::BatchVertex, surface));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.batchIndices);
    }
    glBindVertexArray(g.batchVao);
    // Skipped when empty: WebGL reads a size of 0 as the whole buffer.
    if (g.batchCount == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, g.batchVertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(render::BatchVertex)),
                 batch.Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.batchCount * sizeof(uint32_t)),
                 batch.Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void Renderer::DrawBatch(size_t first, size_t last) {
    Gpu& g = *gpu_;
    last = std::min(last, static_cast<size_t>(g.batchCount));
    if (first >= last) return;
    glBindVertexArray(g.batchVao);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(last - first), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(first * sizeof(uint32_t)), 1);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>((last - first) / 3);
}

void Renderer::DrawGroups(const std::vector<render::DrawGroup>& groups) {
    DrawGroups(groups.data(), groups.data() + groups.size());
}

void Renderer::DrawGroups(const render::DrawGroup* begin, const render::DrawGroup* end) {
    Gpu& g = *gpu_;
    for (const render::DrawGroup* at = begin; at != end; ++at) {
        const render::DrawGroup& group = *at;
        if (static_cast<size_t>(group.mesh) >= g.meshes.size()) continue;
        const Gpu::Mesh& mesh = g.meshes[static_cast<size_t>(group.mesh)];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.boundInstances);
        // No base instance in ES 3.0: the instance attributes point at the group's first one.
        const GLintptr first = static_cast<GLintptr>(group.first) * kInstanceStride;
        for (GLuint a = 0; a < 5; ++a)
            glVertexAttribPointer(
                3 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                reinterpret_cast<const void*>(first + static_cast<GLintptr>(a * sizeof(glm::vec4))));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(group.count));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long>(mesh.count / 3) * static_cast<long>(group.count);
    }
}

void Renderer::UploadInstances() {
    Gpu& g = *gpu_;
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
}

uint64_t Renderer::Fingerprint(const render::DrawList& list) {
    // The casters in any order: one that settles moves from the moving ones to the still ones,
    // and the picture stays the same; so does what is merged into the static batch.
    const std::vector<render::Instance>& instances = list.Instances();
    uint32_t seen = 0;
    for (const auto* groups : {&list.Opaque(), &list.Transparent()})
        for (const render::DrawGroup& g : *groups) seen += g.count;
    uint64_t casters = 0;
    for (size_t i = seen; i < instances.size(); ++i)
        casters += render::Fingerprint(render::kFingerprintSeed, &instances[i], sizeof(render::Instance));
    const uint64_t shown = list.Shown();
    return render::Fingerprint(render::Fingerprint(render::kFingerprintSeed, &shown, sizeof(shown)), &casters,
                               sizeof(casters));
}

bool Renderer::Render(const std::vector<SceneNode*>& roots, const Camera* camera, glm::ivec2 framebuffer,
                      glm::vec2 window, double time) {
    Gpu& g = *gpu_;
    stats_ = {};
    framebuffer = glm::max(framebuffer, glm::ivec2(1));
    const glm::ivec2 scene =
        glm::clamp(glm::ivec2(glm::round(glm::vec2(framebuffer) * sceneScale_)), glm::ivec2(1), framebuffer);
    stats_.scene = scene;
    stats_.frame = framebuffer;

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
        list_.Build(roots, eye, forward, &viewProjection);
    else
        list_.Build({}, eye, forward);
    stats_.buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats_.instances = static_cast<int>(list_.Instances().size());

    // What this frame would show; the same as the last one drawn, and it is not drawn again.
    const WorldOverlayPass::Frame worldFrame{view, projection, viewProjection, eye,    right,
                                             up,   forward,    scene,          window, time};
    const OverlayPass::Frame overlayFrame{framebuffer, window, time};
    uint64_t print = Fingerprint(list_);
    const float shown[] = {static_cast<float>(framebuffer.x),
                           static_cast<float>(framebuffer.y),
                           static_cast<float>(scene.x),
                           static_cast<float>(scene.y),
                           static_cast<float>(samples_),
                           static_cast<float>(settings_.shadowMapSize),
                           static_cast<float>(time),
                           window.x,
                           window.y};
    print = render::Fingerprint(print, shown, sizeof(shown));
    print = render::Fingerprint(print, &viewProjection[0][0], sizeof(viewProjection));
    for (WorldOverlayPass* pass : worldOverlays_) {
        const uint64_t h = pass->PrepareInWorld(worldFrame);
        print = render::Fingerprint(print, &h, sizeof(h));
    }
    const uint64_t scenePrint = print;
    for (OverlayPass* pass : overlays_) {
        const uint64_t h = pass->PrepareOverlay(overlayFrame);
        print = render::Fingerprint(print, &h, sizeof(h));
    }
    if (print == 0) print = 1;
    if (print == fingerprint_ && meshVersion_ == meshes_.Version()) return false;
    fingerprint_ = print;
    stats_.drawn = true;
    // Only the overlays changed (a button lit under the pointer of a paused game): the 3D picture
    // of the frame before stands, and is laid again under them.
    // (What settled into the static batch meanwhile shows the same; it is uploaded by the next
    // frame that draws the office.)
    const bool sceneStands = scenePrint == scenePrint_ && meshVersion_ == meshes_.Version() &&
                             g.targets.Holds(framebuffer, scene, samples_);
    scenePrint_ = scenePrint;
    if (sceneStands) {
        g.targets.Present(overlays_, overlayFrame);
        return true;
    }

    if (meshVersion_ != meshes_.Version()) UploadMeshes();
    if (g.batchVersion != list_.Batch().Version()) UploadBatch();
    g.targets.Resize(framebuffer, scene, samples_);
    size_ = framebuffer;
    UploadInstances();

    const int mapSize = g.shadows.Size();
    render::KeepSunBox(list_.BoundsMin(), list_.BoundsMax(), sunMin_, sunMax_);
    const glm::mat4 sun = render::SunViewProjection(kToSun, sunMin_, sunMax_, mapSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const ShadowMaps::Drawn shadows =
        g.shadows.Update(list_, sun, g.shadow, g.shadowSun,
                         [this](const std::vector<render::DrawGroup>& groups) { DrawGroups(groups); });
    stats_.shadowsDrawn = shadows.still || shadows.moving;
    stats_.stillShadowsDrawn = shadows.still;

    const Still still = ChooseStill(viewProjection, eye);
    stats_.stillKept = still != Still::kDrawn;
    LitPass(viewProjection, sun, eye, time, worldFrame, still);
    g.targets.FinishScene();
    g.targets.Present(overlays_, overlayFrame);
    return true;
}

Renderer::Still Renderer::ChooseStill(const glm::mat4& viewProjection, const glm::vec3& eye) {
    Gpu& g = *gpu_;
    if (!settings_.keepStill || g.batchCount == 0) {
        stillPrint_ = lastStillPrint_ = 0;
        return Still::kDrawn;
    }
    // All that the picture of what stays put depends on: the camera, the merged mesh, the still
    // shadow map and the pass's size. Its materials hold no scrolling code, so time is not in it.
    uint64_t print = render::Fingerprint(render::kFingerprintSeed, &viewProjection[0][0], sizeof(glm::mat4));
    print = render::Fingerprint(print, &eye[0], sizeof(glm::vec3));
    const glm::ivec2 scene = g.targets.SceneSize();
    const uint32_t versions[] = {g.batchVersion, g.shadows.StillVersion(), static_cast<uint32_t>(scene.x),
                                 static_cast<uint32_t>(scene.y), static_cast<uint32_t>(g.shadows.Size())};
    print = render::Fingerprint(print, versions, sizeof(versions));
    if (print == 0) print = 1;
    const uint64_t before = lastStillPrint_;
    lastStillPrint_ = print;
    if (print == stillPrint_ && g.targets.HoldsKept()) return Still::kRestored;
    // A camera on the move would keep a picture each frame for nothing: it is kept once it rests.
    if (print == before) {
        stillPrint_ = print;
        return Still::kKept;
    }
    return Still::kDrawn;
}

void Renderer::LitPass(const glm::mat4& viewProjection, const glm::mat4& sun, const glm::vec3& eye,
                       double time, const WorldOverlayPass::Frame& world, Still still) {
    Gpu& g = *gpu_;
    const glm::ivec2 scene = g.targets.SceneSize();
    const int mapSize = g.shadows.Size();
    auto bind = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, g.targets.SceneFbo());
        glViewport(0, 0, scene.x, scene.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The scene's axes are left-handed, so the view mirrors and outside faces turn clockwise.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glUseProgram(g.lit[0][0].id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.shadows.Texture());
    };
    bind();
    glDepthMask(GL_TRUE);
    if (still == Still::kRestored) {
        g.targets.Restore(g.lay);
        bind();
    } else {
        glClearColor(kBackdrop.r, kBackdrop.g, kBackdrop.b, 1.0f);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // About one texel of the map along the normal, so sloped surfaces do not shadow themselves.
    const glm::vec3 extent = sunMax_ - sunMin_;
    const float normalOffset = 1.5f * glm::length(extent) / static_cast<float>(mapSize);
    for (const Gpu::Lit* lit : g.AllLit()) {
        const Gpu::Lit& u = *lit;
        glUseProgram(u.id);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniformMatrix4fv(u.sunViewProjection, 1, GL_FALSE, &sun[0][0]);
        glUniform3fv(u.toSun, 1, &kToSun[0]);
        glUniform3fv(u.sunColour, 1, &kSunColour[0]);
        glUniform3fv(u.sky, 1, &kSky[0]);
        glUniform3fv(u.ground, 1, &kGround[0]);
        glUniform3fv(u.eye, 1, &eye[0]);
        glUniform1f(u.time, static_cast<float>(std::fmod(time, 3600.0)));
        glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(mapSize));
        glUniform1f(u.normalOffset, normalOffset);
    }
    // What moves is mostly in front of what stays put, so it goes first and hides its share; the
    // surfaces that only receive light (sorted last) are mostly behind everything, and go last
    // with their short program.
    const std::vector<render::DrawGroup>& opaque = list_.Opaque();
    const render::DrawGroup* receivers =
        std::partition_point(opaque.data(), opaque.data() + opaque.size(),
                             [](const render::DrawGroup& d) { return !d.receivesOnly; });
    // The merged mesh in its two parts, each with its program: whole, or only the nodes that show
    // in a piece of the picture.
    const render::StaticBatch& batch = list_.Batch();
    const size_t parts[] = {0, batch.ReceiversFirst(), batch.Indices().size()};
    const auto drawBatch = [this, &batch, &parts](const glm::ivec4* piece, const Gpu::Lit* programs) {
        for (int part = 0; part < 2; ++part) {
            glUseProgram(programs[part].id);
            if (!piece) {
                DrawBatch(parts[part], parts[part + 1]);
                continue;
            }
            for (const render::IndexRun& run :
                 render::RunsMeeting(batch.Pieces(), pieceRects_, *piece, parts[part], parts[part + 1]))
                DrawBatch(run.first, run.last);
        }
    };
    const Gpu::Lit inWorld[] = {g.lit[0][1], g.lit[1][1]};
    if (still == Still::kKept) {
        // What stays put in the light of what stays put: the movers' shadows go over it each frame.
        glBindTexture(GL_TEXTURE_2D, g.shadows.StillTexture());
        if (g.targets.BeginKeepingLight()) {
            drawBatch(nullptr, g.keeping);
            bind();
        } else {
            drawBatch(nullptr, inWorld);
        }
        g.targets.Keep();
        glBindTexture(GL_TEXTURE_2D, g.shadows.Texture());
    }
    // Where the movers' shadows may fall, what stays put is lit again in their light: inside
    // rectangles round them (three of the map's texels round each caster cover its shadow's soft
    // edge), and there only within their outlines, marked in the stencil.
    const bool shadowsMove = still != Still::kDrawn && g.shadows.Texture() != g.shadows.StillTexture();
    std::vector<glm::ivec4> shadowed;
    const auto markShadowed = [&] {
        const float texel = glm::length(sunMax_ - sunMin_) / static_cast<float>(mapSize);
        shadowed = render::MoverRects(list_.MovingBoxes(), viewProjection, kToSun, batch.LowestY(), scene,
                                      3.0f * texel);
        MarkStencil(render::MoverOutlines(list_.MovingBoxes(), viewProjection, kToSun, batch.LowestY(), scene,
                                          3.0f * texel),
                    scene);
        bind();
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0);
        glEnable(GL_SCISSOR_TEST);
    };
    const bool relit = shadowsMove && g.targets.HoldsLight();
    stats_.stillRelit = relit;
    if (relit) {
        // From the light kept beside the picture, pixel by pixel, before the movers cover theirs.
        markShadowed();
        glm::ivec4 all = shadowed.empty() ? glm::ivec4(0) : shadowed.front();
        for (const glm::ivec4& r : shadowed)
            all = glm::ivec4(glm::min(glm::ivec2(all), glm::ivec2(r)),
                             glm::max(glm::ivec2(all.z, all.w), glm::ivec2(r.z, r.w)));
        glScissor(all.x, all.y, all.z - all.x, all.w - all.y);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glUseProgram(g.relight);
        glUniform1f(g.relightTexel, 1.0f / static_cast<float>(mapSize));
        glUniform1i(g.relightFlipped, g.targets.FlippedRows());
        g.targets.BindLight();
        glBindVertexArray(0);
        if (!shadowed.empty()) {
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats_.drawCalls;
            ++stats_.triangles;
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        bind();
    }
    glUseProgram(g.lit[0][0].id);
    DrawGroups(opaque.data(), receivers);
    if (still == Still::kDrawn) {
        drawBatch(nullptr, inWorld);
    } else if (shadowsMove && !relit) {
        // Drawn again there, after the movers, which hide their share of it.
        if (pieceRectsPrint_ != stillPrint_) {
            pieceRects_ = render::PieceRects(batch.Pieces(), viewProjection, scene);
            pieceRectsPrint_ = stillPrint_;
        }
        markShadowed();
        // Laid from the copy, a multisampled pixel holds one depth on all its samples, which a
        // sloped surface drawn again is a hair behind at some of them: pulled forward, it wins.
        if (samples_ > 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
        }
        for (const glm::ivec4& r : shadowed) {
            glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
            drawBatch(&r, inWorld);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
    }
    glUseProgram(g.lit[1][0].id);
    DrawGroups(receivers, opaque.data() + opaque.size());
    glUseProgram(g.lit[0][0].id);

    if (!worldOverlays_.empty()) {
        for (WorldOverlayPass* pass : worldOverlays_) {
            glBindVertexArray(0);
            glUseProgram(0);
            pass->DrawInWorld(world);
        }
        bind();
    }

    if (!list_.Transparent().empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawGroups(list_.Transparent());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void Renderer::MarkStencil(const std::vector<glm::vec2>& triangles, glm::ivec2 size) {
    Gpu& g = *gpu_;
    if (triangles.empty()) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    StencilEachDrawn(1);
    glUseProgram(g.mark);
    glUniform2f(g.markSize, static_cast<float>(size.x), static_cast<float>(size.y));
    glBindVertexArray(g.markVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.markVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(glm::vec2)),
                 triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(triangles.size() / 3);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
}

Texture Renderer::ReadPixels(int x, int y, int width, int height) const {
    return gpu_->targets.ReadPixels(x, y, width, height, overlays_);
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
