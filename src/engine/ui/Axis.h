#pragma once
#include "base/Enum.h"
#include "engine/math/Vector.h"

namespace Engine {

enum class Axis { Horizontal, Vertical };
ENUM_NAMES(Axis, Horizontal, Vertical)

inline float& Along(Vector2& vector, Axis axis) {
    return axis == Axis::Horizontal ? vector.x : vector.y;
}
inline float Along(const Vector2& vector, Axis axis) {
    return axis == Axis::Horizontal ? vector.x : vector.y;
}

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENUM_NAMES(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

/// The aligned point of a rectangle, from (0, 0) at the bottom left to (1, 1) at the top right.
inline Vector2 PointOf(Alignment alignment) {
    const int index = static_cast<int>(alignment);
    return {static_cast<float>(index % 3) / 2, 1 - static_cast<float>(index / 3) / 2};
}

/// Distances inwards from the edges of a rectangle. Content writes one number, `[sides, top and bottom]` or
/// `[left, top, right, bottom]`.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Vector2 LowerLeft() const { return {left, bottom}; }
    Vector2 UpperRight() const { return {right, top}; }
    Vector2 Total() const { return {left + right, top + bottom}; }
};

} // namespace Engine

DECLARE_VALUE_CODEC(Engine::Insets);
