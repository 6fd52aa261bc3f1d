#pragma once
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/navigation/NavMesh.h"

namespace bench {

// The staffed third office's floor and its 40 seat-to-target queries.
struct OfficeFloor {
    OfficeFloor();
    StaffedOffice office;
    const df::NavMesh* mesh = nullptr;
    std::vector<df::Aabb> obstacles;
    std::vector<std::pair<glm::vec3, glm::vec3>> queries;
};

// What the path benchmarks found besides their times: total lengths of the 40 paths.
struct PathFacts {
    int queries = 0;
    int corners = 0;
    int detourPolygons = 0;
    int detourMissed = 0;
    float oursLength = 0.0f;
    float cellsLength = 0.0f;
    float detourLength = 0.0f;
};
const PathFacts& Facts();

}  // namespace bench
