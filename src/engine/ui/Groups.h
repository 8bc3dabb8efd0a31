#pragma once
#include "engine/input/Input.h"
#include "engine/ui/UiElement.h"

namespace Engine {

/// Fades its object and everything below it, and can shut the pointer out of them.
class AlphaGroup final : public UiElement {
    ENGINE_COMPONENT(AlphaGroup)

public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { Change(_alpha, alpha); }
    /// When off, the controls below are disabled.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { Change(_interactable, interactable); }
    /// When off, the pointer passes through everything below.
    bool TakesPointer() const { return _takesPointer; }
    void SetTakesPointer(bool takesPointer) { Change(_takesPointer, takesPointer); }

    void PassOn(Inherited& inherited, const Rect& bounds) const override;

private:
    template <class T> void Change(T& field, T value) {
        if (field != value) NoteLookChange();
        field = value;
    }

    float _alpha = 1;
    bool _interactable = true;
    bool _takesPointer = true;
};

/// Cuts its object and everything below it to its rectangle, for drawing and for the pointer. It costs no draw call.
class Mask final : public UiElement {
    ENGINE_COMPONENT(Mask)

public:
    void PassOn(Inherited& inherited, const Rect& bounds) const override;

private:
    Insets _insets;
};

/// Sits over other elements on purpose, as a key cap on a button's corner or a damage number over a hit: what lies
/// inside it may overlap what is around it. The look-over of a screen (`LayoutCheck`) passes over that.
class CoversOnPurpose final : public Component {
    ENGINE_COMPONENT(CoversOnPurpose)
};

/// Shows what is below only while the player uses one kind of input: the key caps on buttons, say, which mean nothing
/// on a touch screen. Hidden, it lets the pointer through.
class DeviceGroup final : public UiElement {
    ENGINE_COMPONENT(DeviceGroup)

public:
    void PassOn(Inherited& inherited, const Rect& bounds) const override;

private:
    InputDevice _device = InputDevice::KeyboardAndMouse;
};

/// An invisible rectangle that stops the pointer.
class Blocker final : public UiElement {
    ENGINE_COMPONENT(Blocker)

public:
    bool Hit() const { return _hit; }
    void SetHit(bool hit) { _hit = hit; }
    bool StopsPointer() const override { return _hit; }

private:
    bool _hit = true;
};

} // namespace Engine
