/*
 * Wraps Bullet's convex hull computer and cuts the hull's faces into triangles.
 */
#include "engine/physics/Hull.h"

#include <LinearMath/btConvexHullComputer.h>

namespace Engine {

std::vector<int> HullTriangles(std::span<const Vector3> points) {
    // There is no first point to take an address from.
    if (points.empty()) return {};
    btConvexHullComputer hull;
    hull.compute(&points[0].x, sizeof(Vector3), static_cast<int>(points.size()), 0, 0);

    std::vector<int> indices;
    for (int face = 0; face < hull.faces.size(); ++face) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
        const int hub = first->getSourceVertex();
        // Fans out from the hub: a face a, b, c, d gives a-b-c and a-c-d, and the edge back to a
        // ends it.
        for (auto* edge = first->getNextEdgeOfFace(); edge->getTargetVertex() != hub; edge = edge->getNextEdgeOfFace())
            for (const int vertex : {hub, edge->getSourceVertex(), edge->getTargetVertex()})
                indices.push_back(hull.original_vertex_index[vertex]);
    }
    return indices;
}

} // namespace Engine
