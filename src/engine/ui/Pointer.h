#pragma once
#include "engine/math/Vector.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/UiElement.h"

#include <vector>

namespace Engine {

/// The mouse or one finger. Positions are pixels from the bottom left of the screen.
struct PointerEvent {
    int fingerId = 0;
    Vector2 position;
    /// Since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
};

// A component gets pointer events by implementing these. An event goes to the nearest object, at or above the topmost
// thing under the pointer, that has an enabled component of that kind.

class IPressHandler {
public:
    virtual ~IPressHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    /// Ends every press: wherever the pointer is by then, and also when a scroll view takes it over.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// After `OnPointerUp`, when the press ended where it began.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Declining leaves a drag that starts in this direction to a handler further up, if one wants it.
    virtual bool WantsDrag(Vector2 /*direction*/) const { return true; }
    virtual void OnDragBegan(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnded(const PointerEvent&) {}
};

class IWheelHandler {
public:
    virtual ~IWheelHandler() = default;
    virtual void OnWheel(Vector2 notches) = 0;
};

namespace Pointer {

/// Every object whose rectangle stops the pointer at this point of the screen, topmost first.
std::vector<Ref<SceneObject>> HitsAt(Vector2 screenPoint);
/// Empty when the point is over no interface.
Ref<SceneObject> TopHitAt(Vector2 screenPoint);

} // namespace Pointer

/// Lets content bind a rectangle's pointer events, with none of a button's looks. It passes drags on unless `drags`.
class PointerArea final : public UiElement, public IPressHandler, public IDragHandler {
    ENGINE_COMPONENT(PointerArea)

public:
    SceneEvent<> onPress, onRelease, onClick, onEnter, onExit;
    /// With the pointer's movement in pixels.
    SceneEvent<Vector2> onDrag;
    SceneEvent<> onDragBegan, onDragEnded;

    bool StopsPointer() const override { return true; }

private:
    void OnPointerDown(const PointerEvent&) override { onPress.Raise(); }
    void OnPointerUp(const PointerEvent&) override { onRelease.Raise(); }
    void OnPointerClick(const PointerEvent&) override { onClick.Raise(); }
    void OnPointerEnter() override { onEnter.Raise(); }
    void OnPointerExit() override { onExit.Raise(); }
    bool WantsDrag(Vector2) const override { return _drags; }
    void OnDragBegan(const PointerEvent&) override { onDragBegan.Raise(); }
    void OnDrag(const PointerEvent& event) override { onDrag.Raise(event.delta); }
    void OnDragEnded(const PointerEvent&) override { onDragEnded.Raise(); }

    bool _drags = false;
};

} // namespace Engine
