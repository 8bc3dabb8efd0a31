#pragma once

namespace Engine {

class Canvas;
class FlatDrawing;

/// Fills the drawing with the canvas's graphics, in as few batches as their order allows.
void PaintCanvas(const Canvas& canvas, FlatDrawing& drawing);

} // namespace Engine
