#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

// Pictures made of signed distances: a shape is a function that gives, for a point of the square
// [-1, 1] x [-1, 1] (y up), its distance to the outline, negative inside.
namespace df::sdf {

using Shape = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 centre, float radius);
float Ring(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth);
// A box with rounded corners; half is its half size.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float cornerRadius = 0.0f);
// A stroke from a to b with round caps.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
// A closed polygon of any shape, its corners in order.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
// An ellipse (approximate outside, exact on the outline).
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);

inline float Union(float a, float b) {
    return glm::min(a, b);
}
inline float Subtract(float a, float b) {
    return glm::max(a, -b);
}
inline float Intersect(float a, float b) {
    return glm::max(a, b);
}

// A cell of texels x texels: 128 on the outline, 255 deep inside, 0 far outside; the square
// [-1, 1] fills the cell but for `padding` texels on each side, where the field fades out.
std::vector<uint8_t> Rasterise(const Shape& shape, int texels, int padding);

}  // namespace df::sdf
