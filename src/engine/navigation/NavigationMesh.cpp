/*
 * Finds walking paths over a baked Detour tile, whose bytes are checked before Detour reads them.
 * The first `FindPath` makes a `Search`, which copies the tile, runs `CheckTile` over the copy and
 * sets up Detour's mesh and query on it; later calls use it again. Each query snaps both ends onto
 * the mesh, finds a corridor of polygons between them and pulls it tight into corners.
 * `TileReader` gives the checks their way through the raw bytes.
 */
#include "engine/navigation/NavigationMesh.h"

#include "base/Fields.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Engine {

DESCRIBE(NavigationMesh, FIELDS(_data))

namespace {

// The search's pool of nodes. When it runs out, Detour returns the best path so far, which
// `Connect` reports as incomplete.
constexpr int MostNodes = 4096;
constexpr int MostPolygons = 512;
constexpr int MostCorners = 128;
/// Callers pass a body's middle or its feet: a floor this far below is the one it stands on, even if a ledge is nearer.
constexpr float StandingHeight = 2;
constexpr float FootSlack = 0.4f;

// Detour reads and writes a point as three floats from `&point.x`, and a run of points as a run of floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && std::is_standard_layout_v<Vector3>);
// The size alone would not notice two coordinates that changed places.
static_assert(offsetof(Vector3, x) == 0 && offsetof(Vector3, y) == sizeof(float) &&
              offsetof(Vector3, z) == 2 * sizeof(float));

[[noreturn]] void Damaged(std::string_view what) {
    throw Error(ErrorKind::Format, "The navigation mesh is damaged: " + std::string(what));
}

void Expect(bool whole, std::string_view what) {
    if (!whole) Damaged(what);
}

/// A tile's parts, in the order and with the four-byte alignment in which Detour lays them out after the header.
class TileReader {
public:
    explicit TileReader(std::span<const unsigned char> tile) : _tile(tile) {
        // Must come first: the copy below reads a whole header.
        Expect(tile.size() >= sizeof(dtMeshHeader), "it is shorter than its header");
        std::memcpy(&header, tile.data(), sizeof header);
        Expect(header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION, "it is not a tile");
        _end = Aligned(sizeof(dtMeshHeader));
    }

    /// Where the next part, of `count` items of `size` bytes, starts.
    size_t Part(int count, size_t size, std::string_view what) {
        Expect(count >= 0, what);
        const size_t start = _end;
        // Each part starts on a multiple of four: 5 bytes take up 8. Since a negative count is
        // refused above, the cast cannot turn one into a huge size.
        _end += Aligned(size_t(count) * size);
        Expect(_end <= _tile.size(), what);
        return start;
    }

    // Copies the item out, as the bytes need not be aligned for `T`. The index is not checked
    // here: it must be below the count that `Part` was given.
    template <class T> T At(size_t part, int index) const {
        T item;
        std::memcpy(&item, _tile.data() + part + size_t(index) * sizeof(T), sizeof(T));
        return item;
    }

    size_t End() const { return _end; }

    dtMeshHeader header;

private:
    static size_t Aligned(size_t size) { return (size + 3) & ~size_t(3); }

    std::span<const unsigned char> _tile;
    size_t _end = 0;
};

/// Far beyond any arena, and near enough that a search's squared distances stay finite.
constexpr float MostCoordinate = 1e6f;

bool IsCoordinate(float value) {
    // False for a NaN too, as it fails any such comparison.
    return std::abs(value) <= MostCoordinate;
}

void CheckPoints(const TileReader& reader, size_t part, int count) {
    for (int index = 0; index < count; ++index) {
        const auto point = reader.At<std::array<float, 3>>(part, index);
        Expect(std::ranges::all_of(point, IsCoordinate), "a vertex is out of this world");
    }
}

void CheckBounds(const dtMeshHeader& header) {
    for (int axis = 0; axis < 3; ++axis)
        Expect(IsCoordinate(header.bmin[axis]) && IsCoordinate(header.bmax[axis]), "its bounds are out of this world");
    // Height is left out, since a level floor has none.
    Expect(header.bmin[0] < header.bmax[0] && header.bmin[2] < header.bmax[2], "its bounds are empty");
    Expect(std::isfinite(header.bvQuantFactor) && header.bvQuantFactor > 0, "its tree's scale is not a number");
}

void CheckPolygon(const dtPoly& polygon, const dtMeshHeader& header) {
    Expect(polygon.vertCount >= 2 && polygon.vertCount <= DT_VERTS_PER_POLYGON, "a polygon has too many corners");
    for (int corner = 0; corner < polygon.vertCount; ++corner) {
        Expect(polygon.verts[corner] < header.vertCount, "a polygon's corner is past the vertices");
        // 0 stands for a border and otherwise the value is the index plus one, so with 10 polygons
        // 10 is still valid. The flag marks an edge that leads to another tile.
        const unsigned neighbour = polygon.neis[corner];
        Expect((neighbour & DT_EXT_LINK) != 0 || neighbour <= unsigned(header.polyCount),
               "a polygon's neighbour is past the polygons");
    }
}

void CheckDetail(const dtPolyDetail& detail, const dtPoly& polygon, const TileReader& reader, size_t triangles) {
    const dtMeshHeader& header = reader.header;
    // Added as `size_t`, because a 32-bit sum could wrap around and pass.
    Expect(size_t(detail.vertBase) + detail.vertCount <= size_t(header.detailVertCount),
           "a detail is past its vertices");
    // A search measures a polygon's height, and its nearest edge, over its detail's triangles: it needs one at least.
    Expect(detail.triCount > 0, "a polygon's detail has no triangles");
    Expect(size_t(detail.triBase) + detail.triCount <= size_t(header.detailTriCount), "a detail is past its triangles");
    bool bordered = false;
    for (int triangle = 0; triangle < detail.triCount; ++triangle) {
        // Three corners, then two bits for each edge, of which the lower says that the edge is on the polygon's border.
        const auto corners = reader.At<std::array<unsigned char, 4>>(triangles, int(detail.triBase) + triangle);
        // Numbers below `vertCount` are the polygon's own corners and the rest are the detail's:
        // with 5 and 2 of them, 0 to 6 are valid.
        for (int corner = 0; corner < 3; ++corner)
            Expect(corners[corner] < polygon.vertCount + detail.vertCount,
                   "a detail triangle's corner is past its vertices");
        bordered = bordered || (corners[3] & 0b010101) != 0;
    }
    // The nearest point on a polygon is sought along its border.
    Expect(bordered, "a polygon's detail has no border");
}

} // namespace

void NavigationMesh::CheckTile(std::span<const unsigned char> tile) {
    TileReader reader(tile);
    const dtMeshHeader& header = reader.header;
    CheckBounds(header);
    Expect(header.polyCount > 0 && header.vertCount > 0, "it has no polygons");
    Expect(header.offMeshBase >= 0 && header.offMeshConCount >= 0 &&
               int64_t(header.offMeshBase) + header.offMeshConCount <= header.polyCount,
           "its links between places are past the polygons");
    // Each call starts where the last one ended, so these must follow the tile's layout, and a
    // part whose contents are not checked must still be claimed.
    const size_t vertices = reader.Part(header.vertCount, 3 * sizeof(float), "its vertices are cut short");
    const size_t polygons = reader.Part(header.polyCount, sizeof(dtPoly), "its polygons are cut short");
    // The contents do not matter: Detour fills this part when it takes the tile in.
    reader.Part(header.maxLinkCount, sizeof(dtLink), "its links are cut short");
    const size_t details = reader.Part(header.detailMeshCount, sizeof(dtPolyDetail), "its details are cut short");
    const size_t detailVertices =
        reader.Part(header.detailVertCount, 3 * sizeof(float), "its detail vertices are cut short");
    const size_t triangles = reader.Part(header.detailTriCount, 4, "its detail triangles are cut short");
    const size_t tree = reader.Part(header.bvNodeCount, sizeof(dtBVNode), "its tree is cut short");
    const size_t links = reader.Part(header.offMeshConCount, sizeof(dtOffMeshConnection), "its links are cut short");
    Expect(reader.End() == tile.size(), "it is longer than its parts");
    CheckPoints(reader, vertices, header.vertCount);
    CheckPoints(reader, detailVertices, header.detailVertCount);

    for (int index = 0; index < header.polyCount; ++index) {
        const auto polygon = reader.At<dtPoly>(polygons, index);
        CheckPolygon(polygon, header);
        // Such a polygon is a bare line between two places and has no detail.
        if (polygon.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        Expect(index < header.detailMeshCount, "a polygon has no detail");
        CheckDetail(reader.At<dtPolyDetail>(details, index), polygon, reader, triangles);
    }
    for (int index = 0; index < header.bvNodeCount; ++index) {
        const int node = reader.At<dtBVNode>(tree, index).i;
        // A leaf holds a polygon's index. Another node holds, negated, how many nodes to skip when
        // its box is missed: in a tree of 7, node 3 with -4 leads to 7, which ends the walk.
        Expect(node >= 0 ? node < header.polyCount : int64_t(index) - node <= header.bvNodeCount,
               "its tree points past its polygons or nodes");
    }
    for (int index = 0; index < header.offMeshConCount; ++index)
        Expect(reader.At<dtOffMeshConnection>(links, index).poly < header.polyCount,
               "a link between places is past the polygons");
}

class NavigationMesh::Search {
public:
    struct Place {
        dtPolyRef polygon = 0;
        Vector3 point;
    };

    explicit Search(const std::string& bytes) : _tile(bytes.begin(), bytes.end()) {
        // Before `init`, which already follows the tile's counts and indices. The flags of 0 there
        // leave the memory with `_tile`, so Detour does not free it.
        CheckTile(_tile);
        if (dtStatusFailed(_mesh.init(_tile.data(), int(_tile.size()), 0)) ||
            dtStatusFailed(_query.init(&_mesh, MostNodes)))
            throw Error(ErrorKind::Format, "The navigation mesh is damaged");
    }

    std::optional<Place> Nearest(Vector3 point, Vector3 reach) const {
        Place place;
        // A point that is not finite, or a search that finds nothing, leaves the polygon at 0,
        // Detour's null reference.
        if (point.IsFinite()) _query.findNearestPoly(&point.x, &reach.x, &_everywhere, &place.polygon, &place.point.x);
        return place.polygon != 0 ? std::optional(place) : std::nullopt;
    }

    std::optional<Place> Snap(Vector3 point) const {
        // Half of 2 + 0.4 is 1.2, and the box's middle lies 0.8 below the point, so it spans from
        // 2 below to 0.4 above.
        const float halfHeight = (StandingHeight + FootSlack) / 2;
        const Vector3 below = point + Vector3::Up * (FootSlack - halfHeight);
        const std::optional<Place> floor = Nearest(below, {1, halfHeight, 1});
        // Detour picks polygons whose bounds touch the box, so the nearest point may still lie
        // outside it and has to be measured again.
        const bool standsOnIt =
            floor && (floor->point - point).WithY(0).Length() < 1 && floor->point.y < point.y + FootSlack;
        return standsOnIt ? floor : Nearest(point, Vector3::One * Navigation::SnapDistance);
    }

    void Connect(const Place& start, const Place& end, NavigationPath& path) const {
        std::array<dtPolyRef, MostPolygons> corridor;
        int length = 0;
        _query.findPath(start.polygon, end.polygon, &start.point.x, &end.point.x, &_everywhere, corridor.data(),
                        &length, MostPolygons);
        // `FindPath` has already cleared the path, so it stays empty and incomplete.
        if (length == 0) return;

        Vector3 last = end.point;
        // When the end is out of reach, Detour's corridor leads to the polygon nearest to it
        // instead.
        path.complete = corridor[length - 1] == end.polygon;
        // The path must end inside the corridor, so its end moves to the last polygon's closest
        // point.
        if (!path.complete) _query.closestPointOnPoly(corridor[length - 1], &end.point.x, &last.x, nullptr);

        std::array<Vector3, MostCorners> corners;
        int count = 0;
        _query.findStraightPath(&start.point.x, &last.x, corridor.data(), length, &corners[0].x, nullptr, nullptr,
                                &count, MostCorners);
        path.corners.assign(corners.begin(), corners.begin() + count);
    }

private:
    /// The library writes its links into the tile.
    std::vector<unsigned char> _tile;
    // The mesh points into `_tile` and the query into the mesh. Members are destroyed in reverse
    // order, so keep this one.
    dtNavMesh _mesh;
    dtNavMeshQuery _query;
    dtQueryFilter _everywhere;
};

NavigationMesh::NavigationMesh() = default;
NavigationMesh::NavigationMesh(std::string tile) {
    _data.bytes = std::move(tile);
}
// Defined here because `unique_ptr` needs the whole `Search` to delete it, and the header only
// declares it.
NavigationMesh::~NavigationMesh() = default;

NavigationMesh::Search& NavigationMesh::GetSearch() {
    // Made on first use, as a default-constructed mesh has no bytes yet. If the check throws,
    // `_search` stays empty and the next query checks again.
    if (!_search) _search = std::make_unique<Search>(_data.bytes);
    return *_search;
}

bool NavigationMesh::FindPath(Vector3 from, Vector3 to, NavigationPath& path) {
    // Cleared before anything can throw, so that no corners of an earlier query remain.
    path.corners.clear();
    path.complete = false;
    const auto start = GetSearch().Snap(from);
    const auto end = GetSearch().Snap(to);
    if (start && end) GetSearch().Connect(*start, *end, path);
    // True for a partial path as well; `complete` tells the two apart.
    return !path.corners.empty();
}

} // namespace Engine
