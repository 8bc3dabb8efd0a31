#pragma once

namespace Engine {

class Canvas;
class FlatDrawing;
struct PaintedBatches;

/// Fills the drawing with the canvas's graphics, in as few batches as their order allows. `batches` keeps what the
/// drawing was filled with, for the next painting of the same drawing.
void PaintCanvas(const Canvas& canvas, FlatDrawing& drawing, PaintedBatches& batches);

} // namespace Engine
