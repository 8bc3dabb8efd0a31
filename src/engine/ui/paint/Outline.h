#pragma once
#include "engine/math/Vector.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

/// How much of each pixel a shape covers. Rows run from the bottom up.
struct Coverage {
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;
};

/// Contours made of straight lines and curves: a glyph, or a shape of a sprite.
class Outline {
public:
    /// Reads SVG path data (the commands M, L, H, V, Q, C and Z, absolute or relative). Throws on anything else.
    static Outline FromPath(std::string_view path);
    static Outline Ellipse(Vector2 center, Vector2 radii);
    static Outline RoundedBox(Vector2 min, Vector2 max, float radius);
    /// A star whose first point lies towards -y. With `inner` zero it is a regular polygon.
    static Outline Star(Vector2 center, int points, float outer, float inner);

    void MoveTo(Vector2 point);
    void LineTo(Vector2 point);
    void CurveTo(Vector2 control1, Vector2 control2, Vector2 point);
    void Close();
    void Transform(Vector2 scale, Vector2 offset);

    /// The inside of the contours, one unit to a pixel.
    Coverage Fill() const;
    /// A round pen of the given width run along the contours.
    Coverage Stroke(float width) const;
    /// The inside, widened by `distance` on every side.
    Coverage Grow(float distance) const;
    /// The same, for one who has the inside's `Fill` at hand.
    Coverage Grow(float distance, const Coverage& inside) const;

private:
    struct Point {
        Vector2 at;
        bool isControl = false;
    };
    struct Contour {
        std::vector<Point> points;
        bool closed = false;
    };
    class Native;

    std::vector<Contour> _contours;
};

} // namespace Engine
