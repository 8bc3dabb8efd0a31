#pragma once
#include "base/Event.h"
#include "engine/ui/CanvasRoot.h"
#include "engine/ui/UiElement.h"

#include <array>

namespace Engine {

/// The directions in which a rectangle takes the size of what it holds.
enum class Fit { None, Width, Height, Both };
ENUM_NAMES(Fit, None, Width, Height, Both)

/// A rectangle tied to its parent's by two anchors, each from (0, 0) at the bottom left to (1, 1) at the top right.
/// It keeps its object at its pivot; moving the object moves the rectangle. Lengths are layout units, y up.
///
/// In a row, column or grid the layout places it instead: an `ExtraSize` above zero is then its fixed size along that
/// axis, and anything else leaves the size to its contents and the layout.
class LayoutRect final : public Component {
    ENGINE_COMPONENT(LayoutRect)

public:
    /// The object's rectangle. One that fills its parent is added when there is none.
    static LayoutRect& Of(SceneObject& object);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetPivot(Vector2 pivot);
    /// Puts both anchors and the pivot at one point.
    void AnchorAt(Alignment alignment);
    /// Stretches over the whole parent, less the insets.
    void FillParent(Insets insets = {});

    /// From the anchors to the pivot.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The size beyond the span of the anchors: simply the size when they lie together.
    Vector2 ExtraSize() const { return _size; }
    void SetExtraSize(Vector2 size);
    /// From the lower left anchor to the lower left corner, and from the upper right one to that corner.
    Vector2 LowerLeftOffset() const;
    Vector2 UpperRightOffset() const;
    void SetLowerLeftOffset(Vector2 offset);
    void SetUpperRightOffset(Vector2 offset);
    /// A displacement on top of everything else, even of a layout's: for slides and shakes.
    Vector2 Shift() const { return _shift; }
    void SetShift(Vector2 shift);

    /// The size as it is. Layouts and fits settle at the end of the frame, or in `LayOutNow`.
    Vector2 Size() const { return Box().Size(); }
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetLength(Axis::Horizontal, width); }
    void SetHeight(float height) { SetLength(Axis::Vertical, height); }
    void SetLength(Axis axis, float length);

    /// The least size that a layout or fit gives it.
    Vector2 MinSize() const { return _minSize; }
    void SetMinSize(Vector2 size);
    /// Its share of the room that is left over in a row or column.
    float Grow() const { return _grow; }
    /// A floating rectangle keeps to its anchors although its parent has a layout.
    bool Floating() const { return _floating; }
    Fit GetFit() const { return _fit; }
    bool Fits(Axis axis) const;
    /// What its text, sprite or layout would like, and no less than `MinSize`.
    float ContentSize(Axis axis) const;
    /// Settles the layouts and fits that it is part of, and those below it, at once.
    void LayOutNow();
    /// The outermost rectangle that a change of this one can move: itself, or else the one whose layout places it,
    /// and so on up while each is placed by a layout in turn. Nothing outside it depends on what lies within it.
    LayoutRect& LayoutRoot();

    /// The rectangle in its object's own space, where the pivot is the origin.
    Rect Box() const;
    /// Bottom left, top left, top right, bottom right. On an overlay canvas the world is the screen, in pixels.
    std::array<Vector3, 4> WorldCorners() const;
    /// The upright box around it on the screen, in pixels.
    Rect ScreenBounds() const;
    /// `Box`, for one who has just had the box of `ParentRect` and passes it: a walk down a tree works each box out
    /// from its parent's, instead of from the canvas down for every rectangle.
    Rect BoxWithin(const Rect& parentBox) const;
    /// `ScreenBounds`, for the box that `Box` has just given.
    Rect ScreenBoundsOf(const Rect& box) const;
    /// Where a point of the screen lies on the rectangle's plane; nothing when that plane is not seen there.
    std::optional<Vector3> ScreenToWorld(Vector2 screenPoint) const;
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// The rectangle of the nearest object above that has one.
    LayoutRect* ParentRect() const;

    /// Raised in the layout at the end of a frame in which the size changed.
    Event<> Resized;

    // For layouts and canvases.

    /// Has the canvas that holds the object lay out again, at the end of this frame, what a change of the object can
    /// move (`LayoutRootOf`); every canvas, when none holds it.
    static void InvalidateLayout(const SceneObject& object);
    /// The layout root of the object's rectangle, or of the nearest one above; null when there is none.
    static LayoutRect* LayoutRootOf(const SceneObject& object);
    /// Whether a change of its size or contents can move anything but itself and what hangs from its anchors: when it
    /// fits its contents, a layout places it or its children, or someone hears of its resizing.
    bool ShapesLayout() const;
    /// Whether every canvas was asked to lay out since the last call.
    static bool TakeLayoutRequest();
    /// The object's rectangle, if it has one.
    static LayoutRect* On(const SceneObject& object);
    /// Its fixed size, or else that of its contents.
    float WantedSize(Axis axis) const;
    bool HasFixedSize(Axis axis) const { return Along(_size, axis) > 0 && !Fits(axis); }
    /// Takes an axis away from the anchors. `start` is measured from the parent's left or bottom edge.
    void Place(Axis axis, float start, float length);
    /// Raises `Resized` if that is due.
    void AnnounceSize();
    /// The box as last worked out, which is right during drawing.
    const Rect& SettledBox() const { return _box; }

private:
    /// What a layout or fit decided for one axis.
    struct Driven {
        std::optional<float> start;
        std::optional<float> length;
    };

    void OnCreated() override;
    void OnEnabled() override { InvalidateLayout(GetObject()); }
    void OnChildrenChanged() override;
    void OnParentChanged() override;
    void OnFieldsChanged() override { Reapply(); }

    /// Catches up with a new parent, or with a move of the object.
    void Refresh() const;
    void Apply(const Rect& parent) const;
    void AdoptMove(const Rect& parent) const;
    void Reapply();
    void Settle(Axis axis);
    bool IsInLayout() const;
    template <class T> void Change(T& field, T value);
    void SetOffsets(Vector2 lowerLeft, Vector2 upperRight);
    Vector2 AnchorPoint(const Rect& parent) const;
    Rect ParentBox() const;
    std::array<Vector3, 4> CornersOf(const Rect& box) const;

    Vector2 _anchorMin{0, 0};
    Vector2 _anchorMax{1, 1};
    Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _position;
    Vector2 _size;
    Vector2 _minSize;
    float _grow = 0;
    Fit _fit = Fit::None;
    bool _floating = false;

    Vector2 _shift;
    mutable std::array<Driven, 2> _driven;
    mutable Rect _box;
    /// Where it last put its object.
    mutable std::optional<Vector2> _applied;
    mutable Ref<SceneObject> _appliedParent;
    Vector2 _announcedSize;
    /// For its screen bounds.
    CanvasRoot _canvas;
};

} // namespace Engine
