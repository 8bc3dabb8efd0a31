#include "engine/navigation/NavigationMesh.h"

#include "base/Fields.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace Engine {

DESCRIBE(NavigationMesh, FIELDS(_data))

namespace {

constexpr int MostNodes = 4096;
constexpr int MostPolygons = 512;
constexpr int MostCorners = 128;
/// Callers pass a body's middle or its feet: a floor this far below is the one it stands on, even if a ledge is nearer.
constexpr float StandingHeight = 2;
constexpr float FootSlack = 0.4f;

} // namespace

class NavigationMesh::Search {
public:
    struct Place {
        dtPolyRef polygon = 0;
        Vector3 point;
    };

    explicit Search(const std::string& bytes) : _tile(bytes.begin(), bytes.end()) {
        if (_tile.size() < sizeof(dtMeshHeader) || dtStatusFailed(_mesh.init(_tile.data(), int(_tile.size()), 0)) ||
            dtStatusFailed(_query.init(&_mesh, MostNodes)))
            throw Error(ErrorKind::Format, "The navigation mesh is damaged");
    }

    std::optional<Place> Nearest(Vector3 point, Vector3 reach) const {
        Place place;
        if (point.IsFinite()) _query.findNearestPoly(&point.x, &reach.x, &_everywhere, &place.polygon, &place.point.x);
        return place.polygon != 0 ? std::optional(place) : std::nullopt;
    }

    std::optional<Place> Snap(Vector3 point) const {
        const float halfHeight = (StandingHeight + FootSlack) / 2;
        const Vector3 below = point + Vector3::Up * (FootSlack - halfHeight);
        const std::optional<Place> floor = Nearest(below, {1, halfHeight, 1});
        const bool standsOnIt =
            floor && (floor->point - point).WithY(0).Length() < 1 && floor->point.y < point.y + FootSlack;
        return standsOnIt ? floor : Nearest(point, Vector3::One * Navigation::SnapDistance);
    }

    void Connect(const Place& start, const Place& end, NavigationPath& path) const {
        std::array<dtPolyRef, MostPolygons> corridor;
        int length = 0;
        _query.findPath(start.polygon, end.polygon, &start.point.x, &end.point.x, &_everywhere, corridor.data(),
                        &length, MostPolygons);
        if (length == 0) return;

        Vector3 last = end.point;
        path.complete = corridor[length - 1] == end.polygon;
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
    dtNavMesh _mesh;
    dtNavMeshQuery _query;
    dtQueryFilter _everywhere;
};

NavigationMesh::NavigationMesh() = default;
NavigationMesh::~NavigationMesh() = default;

NavigationMesh::Search& NavigationMesh::GetSearch() {
    if (!_search) _search = std::make_unique<Search>(_data.bytes);
    return *_search;
}

bool NavigationMesh::FindPath(Vector3 from, Vector3 to, NavigationPath& path) {
    path.corners.clear();
    path.complete = false;
    const auto start = GetSearch().Snap(from);
    const auto end = GetSearch().Snap(to);
    if (start && end) GetSearch().Connect(*start, *end, path);
    return !path.corners.empty();
}

} // namespace Engine
