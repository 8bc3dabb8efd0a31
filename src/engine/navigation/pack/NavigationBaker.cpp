/*
 * Bakes solids into the bytes of a single Detour tile by way of Recast. `FindWalkableCells` turns
 * the solids into columns of cells and strikes out those where the walker does not fit.
 * `BakeNavigation` then divides the rest into regions, traces their outlines, makes polygons and
 * samples their heights, each step working on the results of earlier ones. `Serialise` packs the
 * result for `NavigationMesh`. The first step that fails throws, and `Own` frees what was
 * allocated until then.
 */
#include "engine/navigation/pack/NavigationBaker.h"

#include "base/Fields.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cfloat>
#include <fmt/core.h>
#include <numeric>

namespace Engine {

DESCRIBE(Walker, FIELDS(radius, height, stepHeight, steepestSlope))

namespace {

constexpr float CellSize = 0.125f;
constexpr float CellHeight = 0.1f;
/// More than this means that scenery far outside the arena has colliders.
constexpr int MostCells = 4096 * 4096;
/// Smaller islands, such as the top of a crate, are dropped. In square metres.
constexpr float SmallestIsland = 4;
constexpr float SmallestRegion = 25;
constexpr float LongestEdge = 8;
/// In cells.
constexpr float OutlineError = 1.3f;
constexpr float DetailSpacing = 1;

template <class T> std::unique_ptr<T, void (*)(T*)> Own(T* data, void (*release)(T*)) {
    return {data, release};
}

void Expect(bool succeeded, std::string_view step) {
    if (!succeeded) throw Error(fmt::format("cannot bake the navigation mesh: {} failed", step));
}

// A cell covers 0.015625 square metres, so 4 square metres are 256 cells.
int Cells(float squareMetres) {
    return static_cast<int>(squareMetres / (CellSize * CellSize));
}

/// The walker in cells.
struct Clearance {
    int radius, height, step;

    // Radius and height round up, so that the walker gets no less room than it needs: 0.5 m is 4
    // cells and 2 m is 20. The step rounds to the nearest cell, 4 for 0.4 m.
    explicit Clearance(const Walker& walker)
        : radius(static_cast<int>(std::ceil(walker.radius / CellSize))),
          height(static_cast<int>(std::ceil(walker.height / CellHeight))),
          step(static_cast<int>(std::lround(walker.stepHeight / CellHeight))) {}
};

// Starts inside out; if no corner is enclosed it stays so, which `FindWalkableCells` takes for a
// failure.
struct Grid {
    float min[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float max[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void Enclose(const Obstacle& solid) {
        for (const Vector3& corner : solid.corners) {
            rcVmin(min, &corner.x);
            rcVmax(max, &corner.x);
        }
    }
};

void Rasterise(rcContext& context, const Obstacle& solid, const Walker& walker, rcHeightfield& field) {
    const int corners = static_cast<int>(solid.corners.size());
    std::vector<int> indices(corners);
    std::iota(indices.begin(), indices.end(), 0);
    std::vector<unsigned char> areas(corners / 3, RC_NULL_AREA);
    // Marks the triangles that are flat enough to walk on. Steeper ones keep the null area but are
    // still rasterised, as obstacles.
    rcMarkWalkableTriangles(&context, walker.steepestSlope, &solid.corners[0].x, corners, indices.data(), corners / 3,
                            areas.data());
    Expect(rcRasterizeTriangles(&context, &solid.corners[0].x, areas.data(), corners / 3, field, 1), "rasterising");
}

/// Triangles are only a solid's skin: unless each column is filled, the floor inside a tall block looks walkable.
void AddFilled(rcContext& context, const Obstacle& solid, const Walker& walker, rcHeightfield& field) {
    Grid own;
    own.Enclose(solid);
    const int left = static_cast<int>((own.min[0] - field.bmin[0]) / CellSize);
    const int near = static_cast<int>((own.min[2] - field.bmin[2]) / CellSize);
    // The 1 takes in the cell that holds the far side: from 1 m to 2 m, cells 8 to 16 make a width
    // of 9. The limit keeps the columns inside the field.
    const int width = std::min(static_cast<int>((own.max[0] - field.bmin[0]) / CellSize) + 1, field.width) - left;
    const int depth = std::min(static_cast<int>((own.max[2] - field.bmin[2]) / CellSize) + 1, field.height) - near;
    // Starts on a cell border of the field and at its bottom, so that columns and heights carry
    // over unchanged.
    const float min[] = {field.bmin[0] + left * CellSize, field.bmin[1], field.bmin[2] + near * CellSize};
    const float max[] = {min[0] + width * CellSize, field.bmax[1], min[2] + depth * CellSize};

    const auto skin = Own(rcAllocHeightfield(), rcFreeHeightField);
    Expect(rcCreateHeightfield(&context, *skin, width, depth, min, max, CellSize, CellHeight), "allocating");
    Rasterise(context, solid, walker, *skin);
    for (int cell = 0; cell < width * depth; ++cell) {
        const rcSpan* bottom = skin->spans[cell];
        if (!bottom) continue;
        const rcSpan* top = bottom;
        while (top->next) top = top->next;
        // One span from the lowest bottom to the highest top, walkable if the top is. This suits
        // convex solids alone: it would also fill the room under an arch.
        Expect(
            rcAddSpan(&context, field, left + cell % width, near + cell / width, bottom->smin, top->smax, top->area, 1),
            "filling");
    }
}

auto FindWalkableCells(rcContext& context, const std::vector<Obstacle>& solids, const Walker& walker) {
    Grid grid;
    for (const Obstacle& solid : solids) grid.Enclose(solid);
    Expect(grid.min[0] < grid.max[0] && grid.min[2] < grid.max[2], "finding static colliders");
    grid.max[1] += walker.height;
    int width = 0, depth = 0;
    rcCalcGridSize(grid.min, grid.max, CellSize, &width, &depth);
    // Multiplied in 64 bits, as two large sides could overflow an `int`. The limit is on the area,
    // so 1024 by 256 metres fit too.
    Expect(int64_t{width} * depth <= MostCells, "fitting the colliders into 512 by 512 metres");

    const auto field = Own(rcAllocHeightfield(), rcFreeHeightField);
    // Recast rounds the size to the nearest cell: 10.05 m become 80 cells, which cover 10 m. One
    // more on each axis covers the rest.
    Expect(rcCreateHeightfield(&context, *field, width + 1, depth + 1, grid.min, grid.max, CellSize, CellHeight),
           "allocating");
    for (const Obstacle& solid : solids) {
        if (solid.corners.empty()) continue;
        if (solid.convex)
            AddFilled(context, solid, walker, *field);
        else
            Rasterise(context, solid, walker, *field);
    }

    const Clearance clearance(walker);
    // This filter makes low obstacles walkable again, so it must run before the two that rule
    // spans out, or it would undo their work.
    rcFilterLowHangingWalkableObstacles(&context, clearance.step, *field);
    rcFilterLedgeSpans(&context, clearance.height, clearance.step, *field);
    rcFilterWalkableLowHeightSpans(&context, clearance.height, *field);

    auto cells = Own(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    Expect(rcBuildCompactHeightfield(&context, clearance.height, clearance.step, *field, *cells), "compacting");
    // Paths are for the walker's middle, so its radius is taken off the edges here.
    Expect(rcErodeWalkableArea(&context, clearance.radius, *cells), "keeping off the walls");
    return cells;
}

std::string Serialise(const rcPolyMesh& polygons, const rcPolyMeshDetail& detail, const Walker& walker) {
    // Detour's default filter, which `NavigationMesh` searches with, passes a polygon only if it
    // has some flag set; with 0 none could be walked on.
    const std::vector<unsigned short> walkable(polygons.npolys, 1);
    // The zeros also mean that there are no links between places.
    dtNavMeshCreateParams tile{};
    tile.verts = polygons.verts;
    tile.vertCount = polygons.nverts;
    tile.polys = polygons.polys;
    tile.polyAreas = polygons.areas;
    tile.polyFlags = walkable.data();
    tile.polyCount = polygons.npolys;
    tile.nvp = polygons.nvp;
    tile.detailMeshes = detail.meshes;
    tile.detailVerts = detail.verts;
    tile.detailVertsCount = detail.nverts;
    tile.detailTris = detail.tris;
    tile.detailTriCount = detail.ntris;
    tile.walkableHeight = walker.height;
    tile.walkableRadius = walker.radius;
    tile.walkableClimb = walker.stepHeight;
    rcVcopy(tile.bmin, polygons.bmin);
    rcVcopy(tile.bmax, polygons.bmax);
    tile.cs = CellSize;
    tile.ch = CellHeight;
    tile.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Also fails when no polygon is left.
    Expect(dtCreateNavMeshData(&tile, &data, &size), "finding somewhere to walk");
    // Detour allocated the data, so `dtFree` must release it, even if copying it into the string
    // throws.
    const auto owned = Own<void>(data, dtFree);
    return {data, data + size};
}

} // namespace

std::string BakeNavigation(const std::vector<Obstacle>& solids, const Walker& walker) {
    rcContext context(false);
    const auto cells = FindWalkableCells(context, solids, walker);
    // The regions grow from the distance field, so that has to be built first.
    Expect(rcBuildDistanceField(&context, *cells) &&
               rcBuildRegions(&context, *cells, 0, Cells(SmallestIsland), Cells(SmallestRegion)),
           "dividing into regions");

    const auto outlines = Own(rcAllocContourSet(), rcFreeContourSet);
    Expect(rcBuildContours(&context, *cells, OutlineError, static_cast<int>(LongestEdge / CellSize), *outlines),
           "tracing outlines");
    const auto polygons = Own(rcAllocPolyMesh(), rcFreePolyMesh);
    Expect(rcBuildPolyMesh(&context, *outlines, DT_VERTS_PER_POLYGON, *polygons), "making polygons");
    const auto detail = Own(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
    Expect(rcBuildPolyMeshDetail(&context, *polygons, *cells, DetailSpacing, CellHeight, *detail), "sampling heights");
    return Serialise(*polygons, *detail, walker);
}

} // namespace Engine
