/*
 * Draws rounded, framed and blurred boxes as quads that show a single painted corner. `AddBox`
 * rounds the shape to a `Corner` in pixels, lets the atlas paint it if its key is new, and has
 * `AddNineQuads` lay it out mirrored on all four sides. The painted size and the texture
 * coordinates both rest on `Outside()` and `Inside()`, so a change to either method moves both
 * together. A plain box skips all this and uses the atlas's white spot.
 */
#include "engine/ui/paint/Boxes.h"

#include "engine/ui/paint/Atlas.h"

namespace Engine {
namespace {

/// A border is measured in quarter pixels, so that a thin one keeps its weight at any window size.
constexpr float BorderSteps = 4;
/// Larger corners are drawn from a picture of this size, stretched.
constexpr float LargestCorner = 192;

/// The lower left corner of a box, in pixels. Mirrored and stretched, it makes the whole box.
struct Corner {
    int radius;
    int borderSteps;
    int blur;

    float Border() const { return static_cast<float>(borderSteps) / BorderSteps; }
    // The picture reaches past the edge by the blur and a pixel for smoothing, and inwards until
    // the coverage no longer changes. Radius 8, a border of 6 steps and no blur give 1 outside and
    // max(8, 2) + 1 = 9 inside, so 10 by 10 pixels.
    int Outside() const { return blur + 1; }
    int Inside() const { return std::max(radius, static_cast<int>(std::ceil(Border())) + blur) + 1; }

    /// From the point (x, y) to the box's edge; negative outside.
    float Depth(float x, float y) const {
        // Within the corner's square the arc is the nearest edge; elsewhere it is the left or
        // lower side.
        const float r = static_cast<float>(radius);
        return x < r && y < r ? r - std::hypot(r - x, r - y) : std::min(x, y);
    }

    float Covered(float depth) const {
        // Without blur the edge is a ramp one pixel wide. With blur it is a smooth step: 0 at a
        // depth of -blur, a half on the edge, 1 at +blur.
        if (blur == 0) return std::clamp(depth + 0.5f, 0.0f, 1.0f);
        const float t = std::clamp(0.5f + depth / static_cast<float>(2 * blur), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    }

    Bitmap Paint() const {
        const int size = Outside() + Inside();
        Coverage coverage{-Outside(), -Outside(), size, size};
        for (int y = -Outside(); y < Inside(); ++y) {
            for (int x = -Outside(); x < Inside(); ++x) {
                const float depth = Depth(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // A frame is the box less the same box moved inwards by the border.
                const float covered = Covered(depth) - (borderSteps > 0 ? Covered(depth - Border()) : 0);
                coverage.values.push_back(static_cast<uint8_t>(std::lround(covered * 255)));
            }
        }
        return Bitmap::From(coverage);
    }
};

} // namespace

void AddBox(UiMesh& mesh, const BoxShape& shape, float pixelsPerUnit, Color color) {
    const Vector2 min = shape.box.Min();
    const Vector2 max = shape.box.Max();
    const Vector2 half = (max - min) / 2.0f;
    if (half.x <= 0 || half.y <= 0 || color.a <= 0) return;
    Atlas& atlas = Atlas::Shared();
    if (shape.radius <= 0 && shape.border <= 0 && shape.blur <= 0) {
        mesh.AddQuad(min, max, atlas.WhiteUv(), atlas.WhiteUv(), color);
        return;
    }

    const float radius = std::min({shape.radius, half.x, half.y});
    // At one pixel per unit a radius of 400 gives a scale of 0.48, so the corner is painted at 192
    // pixels. The 1 keeps the divisor from nearing zero.
    const float scale = std::min(pixelsPerUnit, LargestCorner / std::max({radius, shape.border, shape.blur, 1.0f}));
    // The border rounds up so that a thin one does not vanish: 0.3 pixels become 2 steps, half a
    // pixel.
    const Corner corner{static_cast<int>(radius * scale),
                        static_cast<int>(std::ceil(shape.border * scale * BorderSteps)),
                        static_cast<int>(std::ceil(shape.blur * scale))};
    // The key holds all that `Paint` depends on; a new field that changes the picture must become
    // part of it, or boxes would share a wrong picture.
    const Atlas::Patch patch = atlas.Find({Atlas::Kind::Corner, 0, corner.radius, corner.borderSteps, corner.blur},
                                          [&] { return corner.Paint(); });

    // The stretched parts repeat the middle of the picture's last pixels.
    const float outside = static_cast<float>(corner.Outside()) / scale;
    const float inside = (static_cast<float>(corner.Inside()) - 0.5f) / scale;
    const Vector2 out{outside, outside};
    // In a small box the corners stop at the middle, and `innerUv` shrinks with them, so they are
    // cropped and not squeezed.
    const Vector2 in{std::min(inside, half.x), std::min(inside, half.y)};
    const Vector2 innerUv = patch.uvMin + (out + in) * scale * atlas.Texel();
    const bool hasMiddle = in.x < half.x && in.y < half.y;
    // The coordinates run back to `uvMin` on the far side, which mirrors the corner.
    AddNineQuads(mesh, {min - out, min + in, max - in, max + out}, {patch.uvMin, innerUv, innerUv, patch.uvMin}, color,
                 true);
    // The grid is hollow, so a filled box gets its middle here, while a frame stays open.
    if (hasMiddle && shape.border <= 0) mesh.AddQuad(min + in, max - in, atlas.WhiteUv(), atlas.WhiteUv(), color);
}

void AddNineQuads(UiMesh& mesh, const std::array<Vector2, 4>& lines, const std::array<Vector2, 4>& uvs, Color color,
                  bool hollow) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Vector2 min{lines[column].x, lines[row].y};
            const Vector2 max{lines[column + 1].x, lines[row + 1].y};
            // Lines that meet leave a cell without area, such as the middle column when the
            // corners touch.
            if (max.x <= min.x || max.y <= min.y || (hollow && row == 1 && column == 1)) continue;
            mesh.AddQuad(min, max, {uvs[column].x, uvs[row].y}, {uvs[column + 1].x, uvs[row + 1].y}, color);
        }
    }
}

} // namespace Engine
