#pragma once
#include "engine/math/Shapes.h"
#include "engine/scene/Component.h"
#include "engine/ui/Axis.h"

#include <optional>

namespace Engine {

class LayoutRect;

/// What an object of a canvas takes over from the objects above it. Positions are in the canvas's own space.
struct Inherited {
    float alpha = 1;
    float brightness = 1;
    bool grey = false;
    bool takesPointer = true;
    bool interactable = true;
    std::optional<Rect> clip;
    /// Applied to drawing only, so that a pressed button shrinks without slipping from under the pointer.
    float zoom = 1;
    Vector2 zoomOffset;

    bool operator==(const Inherited&) const = default;
};

/// The base of every component that lives in a rectangle of a canvas. An object on layer 0 takes its canvas's layer.
class UiElement : public Component {
    ENGINE_COMPONENT(UiElement)

public:
    /// The rectangle of the same object. One that fills its parent is added when there is none.
    LayoutRect& GetRect() const;
    /// Drawn and not faded out: enabled, active and on an enabled canvas. Masks and the screen's edges do not count.
    bool IsShown() const;

    /// The size that the element would like along an axis. Heights are asked for after widths are settled.
    virtual float PreferredSize(Axis) const { return 0; }
    /// Whether the pointer stops at the element's rectangle.
    virtual bool StopsPointer() const { return false; }
    /// Changes what this object and those below it inherit. `bounds` is the rectangle in the canvas's space.
    virtual void PassOn(Inherited&, const Rect& /*bounds*/) const {}

    /// A subclass that overrides these calls them too.
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFieldsChanged() override;

private:
    mutable Ref<LayoutRect> _rect;
};

} // namespace Engine
