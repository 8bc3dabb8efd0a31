#pragma once
#include "engine/models/pack/Solid.h"

#include <memory>

namespace Engine::Modelling {

/// The solids of a model as obstacles to light: tells how shut in a spot on its surface is.
class Surroundings {
public:
    /// Obstacles count up to `reach` metres away. A `floor` is an endless one at that height.
    Surroundings(float reach, std::optional<float> floor) : _reach(reach), _floor(floor) {}

    /// Solids of one `group` never move against each other.
    void Add(const Solid& solid, int group);

    /// Those of its obstacles that can matter to a spot within these bounds.
    Surroundings Around(const Bounds& bounds) const;

    /// 0 under an open sky, 1 when walled in.
    float Occlusion(Vector3 point, Vector3 normal) const;

    /// Whether the polygon lies wholly inside one solid of the group, where it can never be seen.
    bool Buries(const Polygon& polygon, int group) const;

private:
    struct Obstacle {
        Vector3 lowest;
        Vector3 highest;
        int group;
        std::vector<std::array<Vector3, 3>> triangles;
        std::vector<Vector4> planes; ///< Empty unless the solid is convex.

        bool IsWithin(Vector3 point, float distance) const;
        bool Contains(Vector3 point) const;
        float Distance(Vector3 origin, Vector3 direction) const;
    };

    float _reach;
    std::optional<float> _floor;
    std::vector<std::shared_ptr<const Obstacle>> _obstacles;
};

} // namespace Engine::Modelling
