#pragma once
#include "engine/models/pack/Solid.h"

/// The basic bodies. Each stands upright along y; a `Vector2` across it is (x, z).
namespace Engine::Modelling {

/// A cut across a body: a unit outline scaled to `size` and moved to `offset`, at `height`.
struct Section {
    float height = 0;
    Vector2 size = Vector2::One;
    Vector2 offset;
};

using Outline = std::vector<Vector2>;

/// A square with sides of 1; `rounding` (0 to 1) is the share of each side that cutting its corners takes.
Outline Square(float rounding);
/// A regular polygon with a diameter of 1 and a flat side towards -z.
Outline Circle(int sides);

Solid Loft(const Outline& outline, const std::vector<Section>& sections, bool closed = false);

/// A ramp that rises towards +z, centred on its bounding box.
Solid Wedge(Vector3 size);

/// The sections of a ball; with `upperHalf`, of a dome that stands on the ball's centre.
std::vector<Section> BallSections(Vector3 radii, int sides, bool upperHalf);

/// A bar that follows `path`, with a radius for each point.
Solid Rod(const std::vector<Vector3>& path, const std::vector<float>& radii, int sides);

} // namespace Engine::Modelling
