#pragma once
#include "engine/ui/Pointer.h"

namespace Engine {

class AlphaGroup;

/// Moves `content` within its parent's rectangle, by drag and wheel, with inertia and a springy end.
/// Content that is smaller than the view rests where its pivot says.
class ScrollView : public UiElement, public IDragHandler, public IWheelHandler {
    ENGINE_COMPONENT(ScrollView)

public:
    /// With the normalised position, in any frame in which the content moved.
    SceneEvent<Vector2> onScrolled;
    SceneEvent<> onDragBegan, onDragEnded;

    LayoutRect& Content() const;
    LayoutRect& Viewport() const;
    Axis GetAxis() const { return _axis; }
    /// 0 shows the left or the bottom end, 1 the right or the top.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    /// How far it is scrolled from the top or the left, in layout units, and the most that this can be.
    float Offset() const;
    void SetOffset(float offset);
    float MaxOffset() const;
    void StopMoving();
    bool IsDragging() const { return _dragging; }

    bool StopsPointer() const override { return true; }
    bool WantsDrag(Vector2 direction) const override;
    void OnDragBegan(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnded(const PointerEvent& event) override;
    void OnWheel(Vector2 notches) override;

protected:
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    /// The content's movement along the axis that makes the offset grow by one.
    float Forward() const { return _axis == Axis::Vertical ? 1.0f : -1.0f; }
    /// The nearest offset at which the content can rest.
    float Limited(float offset) const;
    void MoveTo(float offset);
    void Coast(float seconds);
    float PointerOffset(Vector2 screenPoint) const;
    float DragRatioAt(Vector2 screenPoint) const;
    void ShowThumb();
    void ShowMoreAhead();

    Ref<LayoutRect> _content;
    Axis _axis = Axis::Vertical;
    bool _inertia = true;
    /// Spans the part of its parent that the view spans of the content; hidden when everything fits.
    Ref<LayoutRect> _thumb;
    /// A hint at the far end (the right or the bottom) that more lies that way: it fades out as that end comes into
    /// view, so that it never covers the last item.
    Ref<AlphaGroup> _moreAhead;

    bool _dragging = false;
    /// How far the content moves for each unit that the pointer does; negative when the drag holds the thumb.
    float _dragRatio = 1;
    /// The offset if the ends did not hold the content back, less the pointer's position.
    float _dragOrigin = 0;
    /// Of the offset, in units a second.
    float _speed = 0;
    /// What the wheel has asked for and the content has yet to move.
    float _wheelDistance = 0;
    Vector2 _lastPosition;
};

} // namespace Engine
