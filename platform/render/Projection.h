#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace df::render {

// The scene's cameras look along their node's +Z with +Y up and +X to the right. These give the
// matrices GL wants for them; what they show agrees with Camera::WorldToScreenPoint, so a point the
// game projects lands on the pixel that shows it.

// World to GL eye space (looking down -Z). It mirrors, since the scene's axes are left-handed:
// triangles wound counter-clockwise seen from outside appear clockwise on screen.
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);
// Vertical field of view in degrees; depth to -1..1 as GL clips it.
glm::mat4 Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
// Pixels of a world point on a screen of the given size, origin at the bottom left; z is the
// distance in front of the camera (negative behind), as the camera gives it.
glm::vec3 ToPixels(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& world,
                   glm::vec2 size);

// The sun's view of a box of the world, for its shadow map: an orthographic projection that holds
// the box (the shadow casters) and what lies up to 20 m behind it seen from the sun (the surfaces
// their shadows fall on), looking along -toSun. The extents are snapped to whole texels of a map of mapSize,
// so shadows do not crawl when the box changes a little.
glm::mat4 SunViewProjection(const glm::vec3& toSun, const glm::vec3& boundsMin, const glm::vec3& boundsMax,
                            int mapSize);

// The texels of a square map of mapSize that a world box lands on through viewProjection, with a
// margin of two texels: x0, y0 (first) and x1, y1 (past the last), clamped to the map; empty (x1
// <= x0) for an empty box (lo above hi).
glm::ivec4 TexelsCovered(const glm::mat4& viewProjection, const glm::vec3& lo, const glm::vec3& hi,
                         int mapSize);

// The box the sun's map is fitted to, kept from frame to frame: whole metres round the casters,
// kept while they stay inside it and fill it to within 2 m on every side. People walking about
// inside the office then leave the sun's view, and the map of what stays put, as they were.
void KeepSunBox(const glm::vec3& boundsMin, const glm::vec3& boundsMax, glm::vec3& keptMin,
                glm::vec3& keptMax);

}  // namespace df::render
