/*
 * Compares ways of finding paths across the staffed office's floor: the game's FindPath, its
 * search over grid cells and, when DESKFORGE_BENCH_DETOUR is defined, a mesh built by Recast and
 * queried with Detour. Each benchmark builds its own OfficeFloor and lets EachQuery run through
 * the same kind of seat-to-target queries under the clock. Path lengths and mesh sizes are
 * gathered outside the timed loop into g_facts, to be read through Facts once the benchmarks have
 * run.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "bench/BenchSupport.h"
#include "bench/Paths.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshSurface.h"

#ifdef DESKFORGE_BENCH_DETOUR
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#endif

using namespace df::game;

namespace bench {

namespace {

// The benchmarks assign to these fields rather than add to them, since the library may call a
// benchmark function several times. Fields of a benchmark that did not run stay zero.
PathFacts g_facts;

}  // namespace

const PathFacts& Facts() {
    return g_facts;
}

// The office member is built before this body runs. The mesh pointer leads into that office's
// world, so it is good only as long as this object lives.
OfficeFloor::OfficeFloor() {
    const auto* surface = office.World().FindObjectOfType<df::NavMeshSurface>();
    mesh = &surface->Mesh();
    // Collected with the surface's own root, layer mask and inactive setting; without a root the
    // search starts at the surface's node.
    obstacles =
        df::NavMesh::CollectObstacles(surface->obstacleRoot ? *surface->obstacleRoot : surface->Node(),
                                      surface->layerMask, surface->includeInactive);
    // Every seat to each place its employee walks to, and back: the planner, the dispenser, the
    // conference room's planner and the employee's conference seat.
    for (int slot = 0; slot < 5; ++slot) {
        // Five employees, four targets and two directions make the 40 queries. The pointers are
        // used unchecked, so this relies on the office having all five employees and their
        // targets. Positions are copied once, so the queries stay fixed while timing.
        const df::SceneNode* e = office.World().FindNode("Employee" + std::to_string(slot));
        const auto& c = *e->GetComponent<EmployeeMovementController>();
        for (const df::SceneNode* target : {c.Planner, c.Dispenser, c.ConferencePlanner, c.ConferenceChair}) {
            queries.push_back({c.Chair->Position(), target->Position()});
            queries.push_back({target->Position(), c.Chair->Position()});
        }
    }
}

namespace {

// The 40 queries in turn, one an iteration.
template <class Query>
void EachQuery(benchmark::State& state, const OfficeFloor& floor, Query&& query) {
    size_t i = 0;
    for (auto _ : state) {
        // Wraps round, so iteration 40 repeats query 0. The reported time is therefore a mean over
        // short and long paths alike.
        const auto& q = floor.queries[i++ % floor.queries.size()];
        // Keeps the compiler from dropping a search whose result nobody reads.
        benchmark::DoNotOptimize(query(q.first, q.second));
    }
}

void BM_PathQueryOffice3Ours(benchmark::State& state) {
    OfficeFloor floor;
    EachQuery(state, floor,
              [&](const glm::vec3& a, const glm::vec3& b) { return floor.mesh->FindPath(a, b); });
    // Untimed second pass. Both lengths are summed here, as the cells benchmark records nothing
    // itself; over the same queries, the smaller total means the shorter paths.
    float total = 0.0f, cells = 0.0f;
    for (const auto& q : floor.queries) {
        total += floor.mesh->FindPath(q.first, q.second).Length();
        cells += floor.mesh->FindPathOnGrid(q.first, q.second).Length();
    }
    g_facts.oursLength = total;
    g_facts.cellsLength = cells;
    g_facts.queries = static_cast<int>(floor.queries.size());
    g_facts.corners = static_cast<int>(floor.mesh->CornerCount());
}
BENCHMARK(BM_PathQueryOffice3Ours)->Unit(benchmark::kMicrosecond);

// The search over the cells alone, as every path was found before the corner graph.
void BM_PathQueryOffice3Cells(benchmark::State& state) {
    OfficeFloor floor;
    EachQuery(state, floor,
              [&](const glm::vec3& a, const glm::vec3& b) { return floor.mesh->FindPathOnGrid(a, b); });
}
BENCHMARK(BM_PathQueryOffice3Cells)->Unit(benchmark::kMicrosecond);

#ifdef DESKFORGE_BENCH_DETOUR

// The same floor and obstacles through Recast, queried with Detour: nearest polygons, the corridor,
// then the straight path, which is what our FindPath answers.
struct DetourFloor {
    // Both are owned here and freed by the destructor. They stay null when Recast fails, which
    // Detour's free functions accept.
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    bool ok = false;

    // Turns the floor and obstacles into triangles, lets Recast make polygons of them and hands
    // those to Detour. A failed step leaves ok false, and Path must not be called then.
    explicit DetourFloor(const OfficeFloor& floor) {
        const df::NavFloor& f = floor.mesh->Floor();
        const df::NavMeshSettings& s = floor.mesh->Settings();
        std::vector<float> verts;
        std::vector<int> tris;
        // Splits four corners into two triangles. The order base, base + 2, base + 1 makes the
        // floor's normal point up, which Recast needs to count it as walkable. The second quad
        // starts at vertex 4 and adds 4, 6, 5 and 4, 7, 6.
        auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
            const int base = static_cast<int>(verts.size() / 3);
            for (const glm::vec3& p : {a, b, c, d}) verts.insert(verts.end(), {p.x, p.y, p.z});
            tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        };
        // Our floor's edge bounds the agent's centre; Recast keeps the agent's body on the floor,
        // so its floor is wider by the radius.
        const float r = s.agentRadius;
        // The floor's bounds are two-dimensional, and their y holds the world's z. With a radius
        // of 0.5, a floor from 0 to 10 becomes -0.5 to 10.5.
        const float x0 = f.min.x - r, x1 = f.max.x + r, z0 = f.min.y - r, z1 = f.max.y + r;
        quad({x0, f.y, z0}, {x1, f.y, z0}, {x1, f.y, z1}, {x0, f.y, z1});
        for (const df::Aabb& b : floor.obstacles) {
            // Keeps only boxes that reach into the agent's way. With the floor at 0, a step of 0.4
            // and a height of 2, a box topping out at 0.3 is stepped over and one starting at 2.1
            // is walked under.
            if (!(b.max.y > f.y + s.stepHeight && b.min.y < f.y + s.agentHeight)) continue;
            const glm::vec3 lo = b.min, hi = b.max;
            // The top, then the four sides. The sides are vertical, so the slope limit never marks
            // them walkable.
            quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
            quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z});
            quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
            quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});
            quad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
        }
        rcConfig cfg{};
        cfg.cs = 0.05f;
        cfg.ch = 0.02f;
        cfg.walkableSlopeAngle = 45.0f;
        // Sizes become whole voxels. Height and radius round up and the climb rounds down, so
        // rounding never lets the agent through a tighter gap or up a higher step: a radius of
        // 0.33 takes 7 cells, not 6.6.
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(r / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        // Region areas count cells: 64 cells of 0.05 by 0.05 are 0.16 square units, and 400 are
        // one.
        cfg.minRegionArea = 64;
        cfg.mergeRegionArea = 400;
        cfg.maxVertsPerPoly = 6;
        cfg.detailSampleDist = cfg.cs * 6.0f;
        cfg.detailSampleMaxError = cfg.ch;
        // Geometry outside these bounds is clipped away, so the height range must hold the floor
        // and the part of each obstacle that blocks the agent.
        const float bmin[3] = {x0, f.y - 0.5f, z0};
        const float bmax[3] = {x1, f.y + 3.5f, z1};
        rcVcopy(cfg.bmin, bmin);
        rcVcopy(cfg.bmax, bmax);
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

        rcContext ctx(false);
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);
        // Zero means not walkable. rcMarkWalkableTriangles sets only the triangles that are flat
        // enough and leaves the others as they are.
        std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
        ok = rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                                areas.data());
        ok = ok && rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf,
                                        cfg.walkableClimb);
        // The filters change which spans are walkable, so they must run before the compact field
        // is built from the spans.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        // Each step reads what the one before it built, and the first failure stops the chain. The
        // erosion takes the agent's radius off again, which brings the edge back to about where
        // our own floor ends.
        ok =
            ok && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
        if (ok) {
            // Detour's default filter passes only polygons with some flag set, and Recast leaves
            // the flags at zero. Without this no query would find a polygon.
            for (int i = 0; i < pmesh->npolys; ++i)
                if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = 1;
            dtNavMeshCreateParams params{};
            params.verts = pmesh->verts;
            params.vertCount = pmesh->nverts;
            params.polys = pmesh->polys;
            params.polyAreas = pmesh->areas;
            params.polyFlags = pmesh->flags;
            params.polyCount = pmesh->npolys;
            params.nvp = pmesh->nvp;
            params.detailMeshes = dmesh->meshes;
            params.detailVerts = dmesh->verts;
            params.detailVertsCount = dmesh->nverts;
            params.detailTris = dmesh->tris;
            params.detailTriCount = dmesh->ntris;
            // These three are in world units, unlike the voxel counts in cfg.
            params.walkableHeight = s.agentHeight;
            params.walkableRadius = r;
            params.walkableClimb = s.stepHeight;
            rcVcopy(params.bmin, pmesh->bmin);
            rcVcopy(params.bmax, pmesh->bmax);
            params.cs = cfg.cs;
            params.ch = cfg.ch;
            params.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            ok = dtCreateNavMeshData(&params, &data, &size);
            nav = dtAllocNavMesh();
            // With this flag the mesh takes over data and frees it along with itself.
            ok = ok && dtStatusSucceed(nav->init(data, size, DT_TILE_FREE_DATA));
            query = dtAllocNavMeshQuery();
            // The query keeps a pointer to nav, so it is freed first in the destructor. The 2048
            // limits the nodes one search may use.
            ok = ok && dtStatusSucceed(query->init(nav, 2048));
            g_facts.detourPolygons = pmesh->npolys;
        }
        // Freed whether or not the build worked. Detour's data is a packed copy and needs none of
        // these any more.
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
    ~DetourFloor() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }

    // The straight path's length, or a negative number when Detour finds none.
    float Path(const glm::vec3& from, const glm::vec3& to) {
        // Half sizes: each end snaps to the nearest polygon within a box 1 wide, 2 high and 1 deep
        // around it. With none in reach the reference stays 0.
        const float extents[3] = {0.5f, 1.0f, 0.5f};
        const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        dtPolyRef start = 0, end = 0;
        float sp[3], ep[3];
        query->findNearestPoly(a, extents, &filter, &start, sp);
        query->findNearestPoly(b, extents, &filter, &end, ep);
        if (!start || !end) return -1.0f;
        dtPolyRef corridor[256];
        int count = 0;
        query->findPath(start, end, sp, ep, &filter, corridor, &count, 256);
        float straight[256 * 3];
        int corners = 0;
        query->findStraightPath(sp, ep, corridor, count, straight, nullptr, nullptr, &corners, 256);
        float length = 0.0f;
        // Corners are stored as x, y, z triples and height is ignored. From (0, 0, 0) to (3, 0,
        // 4), i = 1 takes 3 from indices 3 and 0 and 4 from indices 5 and 2, and adds 5.
        for (int i = 1; i < corners; ++i)
            length +=
                std::hypot(straight[3 * i] - straight[3 * i - 3], straight[3 * i + 2] - straight[3 * i - 1]);
        return length;
    }
};

void BM_PathQueryOffice3Detour(benchmark::State& state) {
    OfficeFloor floor;
    // Built before the timed loop, so the Recast build does not count towards the query time.
    DetourFloor detour(floor);
    if (!detour.ok) {
        state.SkipWithError("Recast could not build the floor");
        return;
    }
    EachQuery(state, floor, [&](const glm::vec3& a, const glm::vec3& b) { return detour.Path(a, b); });
    float total = 0.0f;
    int missed = 0;
    for (const auto& q : floor.queries) {
        const float length = detour.Path(q.first, q.second);
        // A miss is counted but adds nothing to the total, so detourLength compares with
        // oursLength only when detourMissed is 0.
        missed += length < 0.0f;
        total += length > 0.0f ? length : 0.0f;
    }
    g_facts.detourLength = total;
    g_facts.detourMissed = missed;
}
BENCHMARK(BM_PathQueryOffice3Detour)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace

}  // namespace bench
