#pragma once
#include "engine/ui/CanvasRoot.h"
#include "engine/ui/UiElement.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class FlatDrawing;
struct PaintedBatches;
struct WalkPlan;

enum class CanvasMode {
    /// Over everything that the cameras drew. World positions are pixels of the screen.
    Overlay,
    /// Fills the view of its camera at `distance`, so that models can stand before it. Without a camera: as Overlay.
    Camera,
    /// A rectangle in the world, with the size and pose that its object gives it.
    World,
};
ENUM_NAMES(CanvasMode, Overlay, Camera, World)

/// The root of a piece of interface. What is below it is drawn parents first, in child order.
/// A canvas inside another only moves its part to another `order`; disabling a canvas hides its part.
class Canvas final : public UiElement {
    ENGINE_COMPONENT(Canvas)

public:
    Canvas();
    ~Canvas() override;

    /// The outermost canvas at or above an object, enabled or not.
    static Canvas* RootOf(const SceneObject& object);
    /// The enabled canvases from back to front.
    static std::vector<Ref<Canvas>> InOrder();

    /// `RootOf` its object, found again only once the tree that it lies in has changed: the canvases ask for it
    /// several times a frame.
    Canvas& Root() const;
    bool IsRoot() const { return &Root() == this; }
    CanvasMode Mode() const;
    void SetMode(CanvasMode mode);
    /// Null for an overlay. A world canvas without a camera of its own is seen through the main one.
    Camera* GetCamera() const;
    void SetCamera(Ref<Camera> camera);
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }
    /// Pixels to a layout unit. The screen is `referenceSize` high, or higher where it would be narrower than that.
    float ScaleFactor() const;
    /// The layout's size of a screen of the reference shape.
    Vector2 ReferenceSize() const { return _referenceSize; }

    Vector2 WorldToScreen(Vector3 point) const;
    /// Where a point of the screen lies on the xy plane of an object of this canvas.
    std::optional<Vector3> ScreenToPlaneOf(const SceneObject& object, Vector2 screenPoint) const;
    /// Sizes the root rectangle to the screen and puts it before its camera.
    void FitToScreen();
    /// Has the root canvas lay out, at the end of this frame, what a change at that object of it can move.
    void RequestLayout(const SceneObject& changed);
    /// Counts the layouts of every canvas, so that what depends on where things lie knows when to look again.
    static uint64_t LayoutCount();
    /// Whether a layout since the last call may have moved, shown or hidden something at that point of the screen.
    static bool TakeLaidOutAt(Vector2 screenPoint);
    /// Fills the batches of every canvas. It runs only when a frame is drawn.
    static void PaintAll();
    /// In the latest frame that was drawn.
    int DrawCalls() const;
    /// What a walk of it reads of its tree; only the canvas walk uses it.
    WalkPlan& Plan() const { return *_plan; }

    /// Lays out, at once, the root canvases that asked for it.
    static void LayOutIfRequested();

private:
    void OnEnabled() override;
    void OnDisabled() override;
    Vector2 ViewSize() const;
    // The same, read of a root canvas itself: painting reads them once a frame, having found the root.
    CanvasMode OwnMode() const;
    Camera* OwnCamera() const;
    Vector2 OwnViewSize() const;
    float OwnScaleFactor() const;
    void Paint();
    /// Lays out what the changes since the last layout can move, or the whole canvas; false if nothing changed.
    bool LayOut(bool whole);

    CanvasMode _mode = CanvasMode::Overlay;
    Ref<Camera> _camera;
    int _order = 0;
    float _distance = 10;
    Vector2 _referenceSize{1920, 1080};
    /// Until a layout, the objects that changed, or else that the whole canvas is due.
    std::vector<Ref<const SceneObject>> _changed;
    bool _wholeLayoutDue = true;

    std::unique_ptr<FlatDrawing> _drawing;
    std::unique_ptr<PaintedBatches> _painted;
    std::unique_ptr<WalkPlan> _plan;

    CanvasRoot _root;
};

} // namespace Engine
