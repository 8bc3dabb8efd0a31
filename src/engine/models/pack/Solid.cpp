/*
 * Builds closed bodies out of faces that share their points, and measures, moves and bevels them.
 * New faces go through AddFace, which welds points that coincide; the beveller depends on this,
 * because it finds the neighbour across an edge by looking up the same two point indices in
 * reverse. The sign of the volume tells whether the faces point outwards, and it is checked after
 * building from rings and after a transform. Bevelling leaves the solid as it is and returns
 * another.
 */
#include "engine/models/pack/Solid.h"

#include <algorithm>
#include <map>
#include <set>

namespace Engine::Modelling {
namespace {

constexpr float WeldDistance = 1e-5f;
/// Faces whose normals differ by less than about 62 degrees belong to one rounded surface.
constexpr float SharpCosine = 0.47f;
/// A bevel takes at most this share of an edge from each of its ends.
constexpr float LargestBevelShare = 0.4f;

/// Adds a face, sharing points that coincide and leaving out a face that has collapsed.
void AddFace(Solid& solid, const Polygon& polygon, bool isBevel = false) {
    std::vector<int> corners;
    for (const Vector3 point : polygon) {
        const auto same = [point](Vector3 other) { return Vector3::Distance(point, other) < WeldDistance; };
        // The search gives the first point within reach, or the end, whose index equals the size
        // and so becomes that of the point added next.
        const auto index = static_cast<int>(std::ranges::find_if(solid.points, same) - solid.points.begin());
        if (index == std::ssize(solid.points)) solid.points.push_back(point);
        // A corner that welds onto another of the same face is left out, so a quad with one
        // collapsed edge becomes a triangle.
        if (std::ranges::find(corners, index) == corners.end()) corners.push_back(index);
    }
    Solid::Face face{std::move(corners), isBevel};
    // The area is compared with a squared distance. Points added for a face that is left out
    // remain in `points`.
    if (AreaVector(solid.Outline(face)).Length() > WeldDistance * WeldDistance) solid.faces.push_back(face);
}

// Reverses all faces together, so they must already agree with each other on one direction.
void FaceOutwards(Solid& solid) {
    if (solid.Volume() >= 0) return;
    for (Solid::Face& face : solid.faces) std::ranges::reverse(face.corners);
}

/// Pulls every face back from its sharp edges, then closes the gaps that open along edges and around points.
class Beveller {
public:
    Beveller(const Solid& solid, float width) : _solid(solid), _width(width) {
        for (const Solid::Face& face : solid.faces) {
            const Vector3 normal = Normal(solid.Outline(face));
            const size_t count = face.corners.size();
            for (size_t i = 0; i < count; ++i) {
                const Edge edge{face.corners[i], face.corners[(i + 1) % count]};
                // In a face 0, 1, 2, 3 the edge from 0 to 1 has 3 before it and 2 after it.
                // Neighbouring faces run along a shared edge in opposite directions, so each gets
                // an entry of its own.
                _sides[edge] = {face.corners[(i + count - 1) % count], face.corners[(i + 2) % count], normal};
            }
        }
        // Has to wait until the map is complete, because it looks up neighbouring edges and the
        // faces across them.
        LimitWidth();
    }

    Solid Build() const {
        Solid result;
        for (const Solid::Face& face : _solid.faces) AddFace(result, ShrunkFace(face));
        std::set<int> capped;
        for (const auto& [edge, side] : _sides) {
            // An edge is stored once for each direction; the comparison picks one of the two, so
            // that a strip is added once. Strips and caps are made for smooth places too, where no
            // gap has opened, and AddFace drops them because they have no area.
            if (edge.first < edge.second && _sides.contains(Reversed(edge))) AddFace(result, Strip(edge), true);
            if (capped.insert(edge.first).second) AddFace(result, Cap(edge), true);
        }
        return result;
    }

private:
    using Edge = std::pair<int, int>;
    /// The face that runs along an edge in the edge's direction.
    struct Side {
        int before;
        int after;
        Vector3 normal;
    };

    static Edge Reversed(Edge edge) { return {edge.second, edge.first}; }
    Edge Previous(Edge edge) const { return {_sides.at(edge).before, edge.first}; }
    Edge Next(Edge edge) const { return {edge.second, _sides.at(edge).after}; }
    Vector3 Span(Edge edge) const { return _solid.points[edge.second] - _solid.points[edge.first]; }

    // An edge with a face on one side only is not sharp. On a cube the normals give 0, which is
    // sharp; on an eight-sided cylinder neighbouring walls give about 0.71, which is smooth.
    bool IsSharp(Edge edge) const {
        const auto other = _sides.find(Reversed(edge));
        return other != _sides.end() && Vector3::Dot(_sides.at(edge).normal, other->second.normal) < SharpCosine;
    }

    void LimitWidth() {
        for (const auto& [edge, side] : _sides) {
            // Sharp neighbours shorten an edge from its ends. Two shares of 0.4 leave a fifth of
            // it, so the corners cannot pass each other. The tightest edge sets the width for the
            // whole solid: one of length 0.1 allows 0.04.
            if (IsSharp(Previous(edge)) || IsSharp(Next(edge)))
                _width = std::min(_width, Span(edge).Length() * LargestBevelShare);
        }
    }

    /// Where the edge's first point moves to within the edge's face.
    Vector3 Start(Edge edge) const {
        const Vector3 normal = _sides.at(edge).normal;
        const Vector3 incoming = Span(Previous(edge)).Normalized();
        const Vector3 outgoing = Span(edge).Normalized();
        const float incomingWidth = IsSharp(Previous(edge)) ? _width : 0;
        const float outgoingWidth = IsSharp(edge) ? _width : 0;
        // The sine of the turn between both edges. Sliding along one edge by width / sine moves
        // the point by that width away from the other. At a right angle with both widths 0.1, the
        // point moves 0.1 back along the incoming edge and 0.1 forward along the outgoing one.
        const float sine = Vector3::Dot(Vector3::Cross(incoming, outgoing), normal);
        constexpr float NearlyStraight = 0.3f;
        // On a nearly straight corner the division would throw the point far away, so the inward
        // shifts of the two edges are averaged instead.
        const Vector3 shift = std::abs(sine) < NearlyStraight
                                  ? Vector3::Cross(normal, incoming * incomingWidth + outgoing * outgoingWidth) / 2.0f
                                  : (outgoing * incomingWidth - incoming * outgoingWidth) / sine;
        return _solid.points[edge.first] + shift;
    }

    Polygon ShrunkFace(const Solid::Face& face) const {
        Polygon polygon;
        const size_t count = face.corners.size();
        for (size_t i = 0; i < count; ++i) polygon.push_back(Start({face.corners[i], face.corners[(i + 1) % count]}));
        return polygon;
    }

    Polygon Strip(Edge edge) const {
        // Runs back along the edge in its own face, then forward in the neighbour's. This is
        // opposite to the way both shrunk faces run there, so the strip faces outwards like them.
        return {Start(Next(edge)), Start(edge), Start(Next(Reversed(edge))), Start(Reversed(edge))};
    }

    Polygon Cap(Edge first) const {
        Polygon polygon;
        Edge edge = first;
        do {
            polygon.push_back(Start(edge));
            // Steps to the next face around the same point: the edge that arrives there, reversed,
            // leaves it in the neighbouring face. The walk ends back at the start, at an edge
            // without a neighbour, or at the latest after as many steps as there are edges.
            edge = Reversed(Previous(edge));
        } while (edge != first && _sides.contains(edge) && polygon.size() < _sides.size());
        return polygon;
    }

    // A reference, so the solid must outlive the beveller.
    const Solid& _solid;
    float _width;
    std::map<Edge, Side> _sides;
};

} // namespace

Solid Solid::FromRings(const std::vector<Polygon>& rings, bool closed) {
    Solid solid;
    // Three rings make two bands, or three when the last is joined to the first. There must be at
    // least one ring, or the subtraction wraps round. Rings need equal numbers of points, since
    // they are joined index by index.
    const size_t bands = closed ? rings.size() : rings.size() - 1;
    for (size_t band = 0; band < bands; ++band) {
        const Polygon& lower = rings[band];
        const Polygon& upper = rings[(band + 1) % rings.size()];
        for (size_t i = 0; i < lower.size(); ++i) {
            const size_t next = (i + 1) % lower.size();
            AddFace(solid, {lower[i], lower[next], upper[next], upper[i]});
        }
    }
    if (!closed) {
        // The first ring is reversed so that this cap agrees with the side faces. Whether they all
        // point in or out is settled by FaceOutwards at the end.
        AddFace(solid, Polygon(rings.front().rbegin(), rings.front().rend()));
        AddFace(solid, rings.back());
    }
    FaceOutwards(solid);
    return solid;
}

Polygon Solid::Outline(const Face& face) const {
    Polygon polygon;
    for (const int corner : face.corners) polygon.push_back(points[corner]);
    return polygon;
}

Bounds Solid::GetBounds() const {
    // Starts from a real point so that the origin is not included by mistake; the solid must not
    // be empty.
    Bounds bounds{points.front()};
    for (const Vector3 point : points) bounds.Encapsulate(point);
    return bounds;
}

float Solid::Volume() const {
    float volume = 0;
    for (const Face& face : faces) {
        const Polygon polygon = Outline(face);
        // Adds up pyramids from the first point to each face, a third of base times height,
        // negative for faces turned towards it. In a unit cube three faces touch that point and
        // give 0, and the other three give 1/3 each.
        volume += Vector3::Dot(AreaVector(polygon), Centre(polygon) - points[0]) / 3;
    }
    return volume;
}

bool Solid::IsConvex() const {
    constexpr float Tolerance = 1e-3f;
    return std::ranges::all_of(faces, [this](const Face& face) {
        const Polygon polygon = Outline(face);
        const Vector3 normal = Normal(polygon);
        // No point may lie in front of the plane of a face by the tolerance or more, which allows
        // for rounding in the points.
        return std::ranges::all_of(points,
                                   [&](Vector3 point) { return Vector3::Dot(point - polygon[0], normal) < Tolerance; });
    });
}

void Solid::Transform(const Matrix4& matrix) {
    for (Vector3& point : points) point = matrix.TransformPoint(point);
    // A matrix that mirrors turns the faces inside out, so their direction is checked again.
    FaceOutwards(*this);
}

Solid Solid::Bevelled(float width) const {
    return width > 0 ? Beveller(*this, width).Build() : *this;
}

} // namespace Engine::Modelling
