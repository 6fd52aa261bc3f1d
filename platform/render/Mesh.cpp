/*
 * Makes triangle meshes from formulas: boxes, round shapes and a plane, and larger meshes put
 * together from them. Boxes are built as six grids, while spheres, capsules, lathes and tubes
 * reduce to a profile that Revolve turns about Y. BuildMesh picks a base shape and a side count
 * for each part, then Append moves it into place and joins it to the result. Every shape has to
 * keep its triangles counter-clockwise seen from outside, so the order of indices matters
 * throughout.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneNode.h"

namespace df::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Clamps before rounding, so a tint outside 0 to 1 cannot wrap round in the byte; 0.5 gives 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Splits the quad along a to c. The corners must run counter-clockwise seen from outside, as both
// triangles keep that order.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshVertex Vertex(glm::vec3 p, glm::vec3 n) {
    MeshVertex v;
    v.position = p;
    v.normal = n;
    return v;
}

// The sample points along one axis of a rounded box face: the two ends, and the rounding profile
// near each end, so the flat middle stays one quad wide.
std::vector<float> FaceSteps(float half, float radius, int segments) {
    // With half 0.5, radius 0.1 and 2 segments the rising steps are -0.5, -0.4707 and -0.4, and
    // mirroring adds 0.4, 0.4707 and 0.5.
    std::vector<float> steps{-half};
    if (radius > 0.0f)
        for (int k = 1; k <= segments; ++k)
            steps.push_back(-half + radius * (1.0f - std::cos(static_cast<float>(k) * kPi * 0.5f /
                                                              static_cast<float>(segments))));
    // The count is fixed before mirroring, since the loop appends to the list it reads.
    const size_t rising = steps.size();
    for (size_t k = rising; k-- > 0;) {
        const float mirrored = -steps[k];
        // Skips a mirrored step that would repeat the last one, as at 0 when the radius is the
        // whole half width; a repeat would make quads of no area.
        if (mirrored > steps.back() + 1e-6f) steps.push_back(mirrored);
    }
    return steps;
}

// Round shapes get fewer sides the smaller they are: a chair's wheel needs no more than a bottle.
int Segments(float size, float perMetre, int fewest, int most) {
    // Rounds up, then clamps: 0.25 m at 40 per metre gives 10 sides.
    return std::clamp(static_cast<int>(std::ceil(size * perMetre)), fewest, most);
}

}  // namespace

// The part must be another mesh, since it is read while this one's vectors grow. The transform
// must be invertible and must not mirror: indices are copied in their order, so a mirrored part
// would come out facing inwards.
void MeshData::Append(const MeshData& part, const glm::mat4& transform, glm::vec4 tint,
                      bool wearsNodeColour) {
    // Taken before any vertex is added: the part's indices count from 0 and are shifted by this
    // much.
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals at right angles to the surface when the scale differs
    // between axes.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const MeshVertex& v : part.vertices) {
        MeshVertex out;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        out.normal = glm::normalize(normalMatrix * v.normal);
        out.tint[0] = ToByte(tint.r);
        out.tint[1] = ToByte(tint.g);
        out.tint[2] = ToByte(tint.b);
        // The flag alone decides the alpha; tint.a is not read.
        out.tint[3] = wearsNodeColour ? 255 : 0;
        vertices.push_back(out);
    }
    for (uint32_t i : part.indices) indices.push_back(base + i);
}

// An empty mesh reports a box of no size at the origin, here and in BoundsMax. Starting from a
// real vertex keeps the origin out of the bounds of a mesh that lies away from it.
glm::vec3 MeshData::BoundsMin() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 lo = vertices.front().position;
    for (const MeshVertex& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

glm::vec3 MeshData::BoundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 hi = vertices.front().position;
    for (const MeshVertex& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

MeshData RoundedBox(float radius, int cornerSegments) {
    return RoundedBoxOfSize(glm::vec3(1.0f), radius, cornerSegments);
}

MeshData RoundedBoxOfSize(glm::vec3 size, float radius, int cornerSegments) {
    const glm::vec3 half = size * 0.5f;
    // A radius beyond half the thinnest side would turn the inner box inside out. Sizes must not
    // be negative, or the clamp's limits would cross.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const int segments = std::max(1, cornerSegments);
    const glm::vec3 inner = half - glm::vec3(radius);
    MeshData m;
    // Each face is a grid pushed out onto the rounded surface: a point's normal is its direction
    // from the nearest point of the inner box, so edges and corners come out smooth.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            n[axis] = sign;
            u[ua] = 1.0f;
            v[va] = 1.0f;
            std::vector<float> su = FaceSteps(half[ua], radius, segments);
            std::vector<float> sv = FaceSteps(half[va], radius, segments);
            if (sign < 0.0f) {  // keeps cross(u, v) == n
                std::swap(u, v);
                std::swap(su, sv);
            }
            const auto first = static_cast<uint32_t>(m.vertices.size());
            const auto columns = static_cast<uint32_t>(su.size());
            const auto rows = static_cast<uint32_t>(sv.size());
            for (float b : sv) {
                for (float a : su) {
                    const glm::vec3 p = n * half[axis] + u * a + v * b;
                    // For a unit cube with radius 0.1, the edge point (0.5, 0.5, 0) has its core
                    // at (0.4, 0.4, 0) and moves to about (0.471, 0.471, 0). The neighbouring face
                    // reaches the same point with the same normal, so the seam closes although
                    // faces share no vertices.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 out = p - core;
                    const float length = glm::length(out);
                    // With radius 0 the core is the point itself and gives no direction, so the
                    // face's own normal is used and edges stay sharp.
                    if (radius > 0.0f && length > 1e-6f) {
                        const glm::vec3 dir = out / length;
                        m.vertices.push_back(Vertex(core + dir * radius, dir));
                    } else {
                        m.vertices.push_back(Vertex(p, n));
                    }
                }
            }
            for (uint32_t j = 0; j + 1 < rows; ++j)
                for (uint32_t i = 0; i + 1 < columns; ++i) {
                    // Vertices lie row by row, so the one above a is a whole row of columns
                    // further on.
                    const uint32_t a = first + j * columns + i;
                    Quad(m, a, a + 1, a + 1 + columns, a + columns);
                }
        }
    }
    return m;
}

MeshData Cylinder(int segments) {
    MeshData m;
    const auto seg = static_cast<uint32_t>(std::max(3, segments));
    // The last pair repeats the first one's position, so the side loop needs no wrap-around.
    for (uint32_t i = 0; i <= seg; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        m.vertices.push_back(Vertex(dir * 0.5f + glm::vec3(0, -0.5f, 0), dir));
        m.vertices.push_back(Vertex(dir * 0.5f + glm::vec3(0, 0.5f, 0), dir));
    }
    for (uint32_t i = 0; i < seg; ++i) {
        // Even indices are the bottom rim and odd ones the top.
        const uint32_t a = i * 2;
        Quad(m, a, a + 1, a + 3, a + 2);
    }
    for (float y : {0.5f, -0.5f}) {
        const glm::vec3 n(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
        // The caps get vertices of their own because their normals point along Y, not outwards as
        // the side's do.
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back(Vertex({0.0f, y, 0.0f}, n));
        for (uint32_t i = 0; i <= seg; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
            m.vertices.push_back(Vertex({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n));
        }
        for (uint32_t i = 0; i < seg; ++i) {
            // The angle runs from +X to +Z, which is clockwise seen from above, so the top cap
            // takes its rim points in reverse.
            if (y > 0)
                m.indices.insert(m.indices.end(), {centre, centre + i + 2, centre + i + 1});
            else
                m.indices.insert(m.indices.end(), {centre, centre + i + 1, centre + i + 2});
        }
    }
    return m;
}

namespace {

// A surface of revolution about Y from profile points (radius, height, normal in the r-y plane),
// listed from the bottom up.
MeshData Revolve(const std::vector<glm::vec4>& profile, int segments) {
    MeshData m;
    const auto seg = static_cast<uint32_t>(std::max(3, segments));
    const auto rows = static_cast<uint32_t>(profile.size());
    for (const glm::vec4& p : profile) {
        for (uint32_t i = 0; i <= seg; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
            const float c = std::cos(a), s = std::sin(a);
            // Normalized here, so a profile may give normals of any length but zero.
            const glm::vec3 n = glm::normalize(glm::vec3(c * p.z, p.w, s * p.z));
            m.vertices.push_back(Vertex({c * p.x, p.y, s * p.x}, n));
        }
    }
    // A row on the axis is one point drawn seg + 1 times: its half of each quad would be a sliver
    // of no area, so only the other half is kept.
    auto onAxis = [&profile](uint32_t r) { return std::abs(profile[r].x) < 1e-7f; };
    for (uint32_t r = 0; r + 1 < rows; ++r)
        for (uint32_t i = 0; i < seg; ++i) {
            // Going round the quad, a and d are on this row, b and c on the row above. If the
            // upper row is on the axis b and c coincide, and if the lower one is, a and d do.
            const uint32_t a = r * (seg + 1) + i, b = a + seg + 1, c = a + seg + 2, d = a + 1;
            if (!onAxis(r + 1)) m.indices.insert(m.indices.end(), {a, b, c});
            if (!onAxis(r)) m.indices.insert(m.indices.end(), {a, c, d});
        }
    return m;
}

}  // namespace

// Rings are bands from pole to pole, at least two so that there is an equator. Sphere(4, 8) has 5
// rows of 9 vertices and 48 triangles: 8 in each polar band and 16 in each of the two between.
MeshData Sphere(int rings, int segments) {
    std::vector<glm::vec4> profile;
    const int n = std::max(2, rings);
    for (int k = 0; k <= n; ++k) {
        const float t = -kPi * 0.5f + kPi * static_cast<float>(k) / static_cast<float>(n);
        profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)});
    }
    return Revolve(profile, segments);
}

MeshData Capsule(int rings, int segments) {
    // Ends are half-ellipses 0.5 across and 0.25 high; their normals follow the ellipse.
    std::vector<glm::vec4> profile;
    const int n = std::max(2, rings);
    auto cap = [&profile, n](float centreY, float from, float to) {
        for (int k = 0; k <= n; ++k) {
            const float t = from + (to - from) * static_cast<float>(k) / static_cast<float>(n);
            const float c = std::cos(t), s = std::sin(t);
            // The normal of an ellipse has its half-axes swapped: 0.25 goes with the cosine and
            // 0.5 with the sine.
            profile.push_back({0.5f * c, centreY + 0.25f * s, c * 0.25f, s * 0.5f});
        }
    };
    // The caps run bottom up as Revolve needs. The band between the last row of one and the first
    // row of the other is the straight wall, from -0.25 to 0.25.
    cap(-0.25f, -kPi * 0.5f, 0.0f);
    cap(0.25f, 0.0f, kPi * 0.5f);
    return Revolve(profile, segments);
}

// A smooth point takes its normal from the line between its two neighbours. Creases are found by
// exact equality, so both copies of a point must be the same to the bit.
MeshData Lathe(const std::vector<glm::vec2>& outline, int segments) {
    std::vector<glm::vec4> profile;
    const size_t n = outline.size();
    for (size_t k = 0; k < n; ++k) {
        // A repeated point is a crease: each copy takes its normal from its own side only.
        const bool creaseBelow = k > 0 && outline[k] == outline[k - 1];
        const bool creaseAbove = k + 1 < n && outline[k] == outline[k + 1];
        // At an end of the outline or at a crease the point stands in for the missing neighbour,
        // leaving the segment on one side to set the normal.
        const glm::vec2 from = k == 0 || creaseBelow ? outline[k] : outline[k - 1];
        const glm::vec2 to = k + 1 == n || creaseAbove ? outline[k] : outline[k + 1];
        // The step turned a quarter: a step straight up gives a normal pointing out, and a step in
        // towards the axis gives one pointing up.
        glm::vec2 normal = glm::vec2(to.y - from.y, from.x - to.x);
        if (outline[k].x < 1e-7f) normal = {0.0f, k == 0 ? -1.0f : 1.0f};  // a pole looks along the axis
        // A lone point, or the middle one of three equal points, has no direction, so it looks
        // straight out.
        normal = glm::length(normal) > 1e-9f ? glm::normalize(normal) : glm::vec2(1.0f, 0.0f);
        profile.push_back({outline[k].x, outline[k].y, normal.x, normal.y});
    }
    return Revolve(profile, segments);
}

// A ratio of 0.6 gives radii 0.3, 0.416 and 0.5 from the bottom up. With a ratio above 0 no point
// is on the axis, so both ends stay open.
MeshData Tube(float bottomRatio, int segments) {
    const float bottom = 0.5f * bottomRatio;
    // A little fuller above the middle, as a muscle is.
    return Lathe({{bottom, -0.5f}, {0.52f * (0.5f + bottom), 0.1f}, {0.5f, 0.5f}}, segments);
}

MeshData Plane() {
    MeshData m;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The corners go towards +Z first and then +X, which is counter-clockwise seen from above.
    for (glm::vec2 c :
         {glm::vec2(-0.5f, -0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, -0.5f)})
        m.vertices.push_back(Vertex({c.x, 0.0f, c.y}, up));
    Quad(m, 0, 1, 2, 3);
    return m;
}

// Parts are joined in list order, and an empty list gives an empty mesh. Sizes must not be zero on
// any axis, not even a plane's y, as Append inverts the scale.
MeshData BuildMesh(const std::vector<ShapePart>& parts, Detail detail) {
    MeshData out;
    const bool coarse = detail == Detail::Coarse;
    for (const ShapePart& p : parts) {
        MeshData shape;
        // The switch and the scale below both go by kind: a coarse rounded box becomes a unit box
        // and so must be stretched to its size.
        const Shape kind = coarse && p.shape == Shape::RoundedBox ? Shape::Box : p.shape;
        const float widest = std::max({p.size.x, p.size.y, p.size.z});
        switch (kind) {
            case Shape::Box:
                shape = RoundedBox(0.0f, 1);
                break;
            case Shape::RoundedBox:
                // Built at its size, so the rounding stays round however the box is stretched. A
                // rounding of a few centimetres is a few pixels wide: one step a face, smooth normals.
                shape = RoundedBoxOfSize(
                    p.size, std::min(0.04f, 0.25f * std::min({p.size.x, p.size.y, p.size.z})), 1);
                break;
            case Shape::Cylinder: {
                // Height adds no sides, so only the width counts: 0.25 m across gives 10 sides, or
                // 8 when coarse.
                const float across = std::max(p.size.x, p.size.z);
                shape = Cylinder(coarse ? Segments(across, 32.0f, 6, 16) : Segments(across, 40.0f, 8, 24));
                break;
            }
            case Shape::Sphere: {
                const int rings = coarse ? Segments(widest, 11.0f, 2, 6) : Segments(widest, 16.0f, 3, 10);
                // Rings cover half a turn and segments a whole one, so twice as many keep the
                // angles equal. At 0.25 m that is 4 rings and 8 segments.
                shape = Sphere(rings, rings * 2);
                break;
            }
            case Shape::Capsule: {
                const int rings = coarse ? Segments(widest, 5.0f, 2, 3) : Segments(widest, 10.0f, 2, 5);
                // Rings count for one cap, a quarter turn, hence four times as many segments.
                shape = Capsule(rings, rings * 4);
                break;
            }
            case Shape::Plane:
                shape = Plane();
                break;
        }
        // A rounded box is already built at its size, and scaling it again would stretch its
        // rounding.
        const glm::vec3 scale = kind == Shape::RoundedBox ? glm::vec3(1.0f) : p.size;
        // Read from the right: the part is scaled along its own axes, then turned, then moved to
        // its centre.
        const glm::mat4 t = glm::translate(glm::mat4(1.0f), p.centre) *
                            glm::mat4_cast(EulerToQuat(p.rotationDegrees)) *
                            glm::scale(glm::mat4(1.0f), scale);
        out.Append(shape, t, glm::vec4(p.tint, 1.0f), p.wearsNodeColour);
    }
    return out;
}

}  // namespace df::render
