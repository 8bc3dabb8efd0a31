#pragma once
#include "engine/math/Shapes.h"
#include "engine/render/Vertex.h"

#include <optional>
#include <vector>

namespace Engine {

/// What a graphic was last painted as in its canvas, and what that was made from: while that stays the same, painting
/// it again reuses the quads. Only the canvas painter reads and writes it.
struct PaintedGraphic {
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

    std::optional<Source> source;
    /// Tells this painting of the graphic apart from every other painting of any graphic.
    uint64_t stamp = 0;
    /// Read on every frame, where the quads are read only when a batch changed.
    std::vector<Run> runs;
    /// Four corners a quad, in the canvas's space and tinted; those that are wholly transparent are left out.
    std::vector<Vertex> quads;
};

/// A run of a graphic's quads as a batch was filled with it. The graphic is only read while its canvas is painted.
struct PaintedRun {
    const PaintedGraphic* graphic = nullptr;
    uint64_t stamp = 0;
    uint32_t first = 0, count = 0;

    bool operator==(const PaintedRun& other) const {
        return stamp == other.stamp && first == other.first && count == other.count;
    }
};

/// What each batch of a canvas's drawing was last filled with, so that a batch whose runs are all as they were is
/// left as it is.
struct PaintedBatches {
    std::vector<std::vector<PaintedRun>> runs;
    /// The runs of the batch being filled; kept, so that painting allocates only as batches grow.
    std::vector<PaintedRun> filling;
};

} // namespace Engine
