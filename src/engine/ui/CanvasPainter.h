#pragma once

namespace Engine {

class Canvas;
class FlatDrawing;
struct PaintedBatches;

/// What a canvas is painted for, as its outermost canvas gives it: read once a painting.
struct CanvasPainting {
    const Canvas& root;
    float pixelsPerUnit = 1;
    /// Whether it lies on the screen, as overlays and canvases before a camera do, rather than in the world.
    bool onScreen = true;
};

/// Fills the drawing with the canvas's graphics, in as few batches as their order allows. `batches` keeps what the
/// drawing was filled with, for the next painting of the same drawing.
void PaintCanvas(const Canvas& canvas, const CanvasPainting& painting, FlatDrawing& drawing, PaintedBatches& batches);

} // namespace Engine
