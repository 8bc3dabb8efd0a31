#pragma once
#include "engine/math/Shapes.h"
#include "engine/render/Vertex.h"

#include <cstring>
#include <optional>
#include <vector>

namespace Engine {

class Material;
class Texture;

/// A corner of a quad as a canvas's batch takes it, without the fields that every corner of the interface leaves as
/// they are: half the size of a `Vertex`, so that what is kept of each graphic and copied into batches is read in half
/// the lines of memory.
struct PaintedCorner {
    Vector3 position;
    /// As `Color::Packed` gives it.
    uint32_t color = 0xFFFFFFFF;
    Vector2 uv, uv2;

    Vertex ToVertex() const { return {.position = position, .color = color, .uv = uv, .uv2 = uv2}; }
    /// Writes the fields that it keeps over a vertex that `ToVertex` made.
    void WriteOver(Vertex& vertex) const {
        vertex.position = position;
        vertex.color = color;
        vertex.uv = uv;
        vertex.uv2 = uv2;
    }
    /// Whether the vertex is this corner's, bit for bit, as a batch is compared.
    bool IsIn(const Vertex& vertex) const {
        return SameBits(vertex.position, position) && vertex.color == color && SameBits(vertex.uv, uv) &&
               SameBits(vertex.uv2, uv2);
    }

private:
    template <class T> static bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
};

static_assert(sizeof(PaintedCorner) == 32, "a painted corner is kept and copied as it is");

/// What a graphic was last painted as in its canvas, and what that was made from: while that stays the same, painting
/// it again reuses the quads. Only the canvas painter reads and writes it.
struct PaintedGraphic {
    /// What the painter read of the graphic and its place before building, snapping and placing it. While that is
    /// as it was, the mesh has not been built since and its scale rests, painting it again hands on its runs as they
    /// are: they would be made from the same mesh, transform and tint. Compared byte for byte: it has no padding, and
    /// a zero of the other sign only has the graphic painted the long way.
    struct Given {
        const Texture* ownTexture = nullptr;
        Rect box;
        /// The graphic's transform into its canvas, before it is snapped to pixels.
        Vector2 right, up, origin;
        Vector2 zoomOffset;
        Rect clip;
        float alpha = 1, brightness = 1, zoom = 1;
        uint32_t builds = 0;
        /// Names the painting's pixel size, screen, kind of canvas and atlas (`PaintedBatches::conditions`); none
        /// until the graphic is painted, and again whenever it is not to be painted from what it gave last.
        uint32_t conditions = 0;
        uint8_t clipped = 0, grey = 0, ownMaterial = 0, unused = 0;

        bool operator==(const Given& other) const { return std::memcmp(this, &other, sizeof(Given)) == 0; }
    };
    struct Source {
        uint32_t builds = 0;
        Vector2 right, up, origin;
        float alpha = 1, brightness = 1, zoom = 1;
        Vector2 zoomOffset;
        bool grey = false;
        std::optional<Rect> clip;
        /// Has a texture or a material of its own, which keeps its large plain quads in its batch.
        bool ownLook = false;

        bool operator==(const Source&) const = default;
    };
    /// Quads of one kind that follow each other: drawn with the graphic's texture, or large, plain and without one.
    struct Run {
        uint32_t first = 0, count = 0;
        bool plain = false;
    };

    /// Read on every frame, with the stamp and the runs, so they come first.
    Given given;
    /// Tells this painting of the graphic apart from every other painting of any graphic.
    uint64_t stamp = 0;
    /// Read on every frame, where the quads are read only when a batch changed.
    std::vector<Run> runs;
    std::optional<Source> source;
    /// Four corners a quad, in the canvas's space and tinted; those that are wholly transparent are left out.
    std::vector<PaintedCorner> quads;
    /// The corners in the graphic's own space, while `quads` holds one for each corner of its mesh: what moving it
    /// reads, in a quarter of the lines of the mesh.
    std::vector<Vector2> unplaced;
};

static_assert(sizeof(PaintedGraphic::Given) == 96, "a painted graphic's given is compared byte for byte");

/// A run of a graphic's quads as a batch was filled with it. The graphic is only read while its canvas is painted.
struct PaintedRun {
    const PaintedGraphic* graphic = nullptr;
    uint64_t stamp = 0;
    uint32_t first = 0, count = 0;

    bool operator==(const PaintedRun& other) const {
        return stamp == other.stamp && first == other.first && count == other.count;
    }
};

} // namespace Engine
