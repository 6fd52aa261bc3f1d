#pragma once
#include <cmath>
#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

// Calls hit(t) for each triangle of the mesh that the ray from `from` along dir crosses ahead of
// it, t being how far along dir (Moller-Trumbore).
template <class Hit>
void ForEachRayHit(const df::render::MeshData& mesh, const glm::vec3& from, const glm::vec3& dir, Hit hit) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 e1 = mesh.vertices[mesh.indices[i + 1]].position - a;
        const glm::vec3 e2 = mesh.vertices[mesh.indices[i + 2]].position - a;
        const glm::vec3 h = glm::cross(dir, e2);
        const float det = glm::dot(e1, h);
        if (std::abs(det) < 1e-12f) continue;
        const glm::vec3 s = from - a;
        const float u = glm::dot(s, h) / det;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
        const float t = glm::dot(e2, q) / det;
        if (t > 0.0f) hit(t);
    }
}
