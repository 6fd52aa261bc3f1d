/*
 * Redraws the sun's depth maps only where a frame differs from the last one. Resize makes both
 * maps and marks them stale. Update then compares casters and sun with what it remembers, draws
 * the still map if it is due, copies from it into the live map and draws the movers on top. The
 * two maps must stay equal in size, because texels are copied between them one to one. Resize has
 * to succeed before the first Update, with the same GL context current.
 */
#include "platform/gles/ShadowMaps.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "platform/render/Projection.h"

namespace df::gles {

ShadowMaps::~ShadowMaps() {
    for (Map* m : {&still_, &live_}) {
        glDeleteFramebuffers(1, &m->fbo);
        glDeleteTextures(1, &m->texture);
    }
}

bool ShadowMaps::Make(Map& map, std::string& why) {
    // Deleting name 0 does nothing, so the first call passes through here too. A resize needs a
    // new texture because glTexStorage2D fixes the size for good.
    glDeleteFramebuffers(1, &map.fbo);
    glDeleteTextures(1, &map.texture);
    // A 16-bit depth map is enough for a room this size once the sun's box is fitted tightly.
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size_, size_);
    // With the comparison below switched on, linear filtering blends the results of neighbouring
    // depth tests, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) why = "the shadow map cannot be drawn to";
    return complete;
}

bool ShadowMaps::Resize(int size, std::string& why) {
    size = std::max(256, size);
    if (size == size_ && still_.fbo) return true;
    size_ = size;
    // The new textures hold no shadows yet: the next Update must draw the still map and copy all
    // of it.
    valid_ = false;
    sampled_ = 0;
    return Make(still_, why) && Make(live_, why);
}

void ShadowMaps::Begin(const Map& map, bool clear, GLuint program, GLint sunUniform, const glm::mat4& sun) {
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, size_, size_);
    // Comes before the clear, which would leave the depth untouched while the mask is off.
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Back faces into the map keep a lit surface from shadowing itself.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(program);
    glUniformMatrix4fv(sunUniform, 1, GL_FALSE, &sun[0][0]);
}

bool ShadowMaps::MoversMoved(const render::DrawList& list) {
    const std::vector<render::DrawGroup>& groups = list.MovingCasters();
    const std::vector<render::Instance>& instances = list.Instances();
    bool same = groups.size() == moverGroups_.size();
    // movers_ is packed, so at counts apart from g.first: groups of 3 and 2 instances starting at
    // 10 and 40 lie in movers_ at 0 and 3.
    size_t at = 0;
    for (size_t i = 0; same && i < groups.size(); ++i) {
        const render::DrawGroup& g = groups[i];
        same = g.mesh == moverGroups_[i].mesh && g.count == moverGroups_[i].count &&
               std::memcmp(&instances[g.first], &movers_[at], g.count * sizeof(render::Instance)) == 0;
        at += g.count;
    }
    if (same) return false;
    moverGroups_ = groups;
    movers_.clear();
    for (const render::DrawGroup& g : groups)
        movers_.insert(movers_.end(), instances.begin() + g.first, instances.begin() + g.first + g.count);
    return true;
}

ShadowMaps::Drawn ShadowMaps::Update(const render::DrawList& list, const glm::mat4& sun, GLuint program,
                                     GLint sunUniform, const DrawGroups& draw) {
    Drawn drawn;
    const bool stillDue = !valid_ || list.StillChanged() || sun != sun_;
    // Called even when the still map is due anyway, since it also records the movers for the next
    // comparison.
    const bool moversMoved = MoversMoved(list);
    if (stillDue) {
        Begin(still_, true, program, sunUniform, sun);
        draw(list.StillCasters());
        drawn.still = true;
        ++stillVersion_;
    }
    if (list.MovingCasters().empty()) {
        // The live map goes stale from here on. When movers return, sampled_ differs from its
        // texture and forces a full copy.
        sampled_ = still_.texture;
    } else if (stillDue || moversMoved || sampled_ != live_.texture) {
        // The copy restores the still shadows where the movers stood when last drawn; all of
        // the map when the still one was drawn again or the live one is stale.
        const glm::ivec4 full(0, 0, size_, size_);
        const glm::ivec4 at = (stillDue || sampled_ != live_.texture) ? full : moved_;
        // A scissor box would cut the blit too and leave old shadows outside it.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, live_.fbo);
        glDepthMask(GL_TRUE);
        if (at.z > at.x && at.w > at.y)
            glBlitFramebuffer(at.x, at.y, at.z, at.w, at.x, at.y, at.z, at.w, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
        Begin(live_, false, program, sunUniform, sun);
        draw(list.MovingCasters());
        // Set only after the blit, which still needed the area of the previous draw.
        moved_ = render::TexelsCovered(sun, list.MovingMin(), list.MovingMax(), size_);
        sampled_ = live_.texture;
        drawn.moving = true;
    }
    // Undoes the offset and the front-face culling; framebuffer, viewport and program stay as the
    // shadow pass set them.
    if (drawn.still || drawn.moving) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
    }
    valid_ = true;
    sun_ = sun;
    return drawn;
}

}  // namespace df::gles
