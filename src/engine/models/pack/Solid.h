#pragma once
#include "engine/math/Shapes.h"
#include "engine/models/pack/Polygon.h"

namespace Engine::Modelling {

/// A closed body with flat faces.
struct Solid {
    struct Face {
        std::vector<int> corners; ///< Indices of `points`.
        bool isBevel = false;
    };

    std::vector<Vector3> points;
    std::vector<Face> faces;

    /// Skins a stack of rings that have equally many points; a ring may shrink to a line or a point. The ends are
    /// capped, unless `closed` joins the last ring to the first.
    static Solid FromRings(const std::vector<Polygon>& rings, bool closed = false);

    Polygon Outline(const Face& face) const;
    Bounds GetBounds() const;
    float Volume() const;
    bool IsConvex() const;

    /// Faces keep looking outwards under a mirroring matrix.
    void Transform(const Matrix4& matrix);

    /// Replaces each sharp edge with a strip that eats `width` metres, or what a short edge allows, of both its faces.
    Solid Bevelled(float width) const;
};

} // namespace Engine::Modelling
