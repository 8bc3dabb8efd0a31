#pragma once
#include "engine/ui/Pointer.h"

namespace Engine {

/// What buttons, toggles, sliders and input fields share. A control stops the pointer in its rectangle and shows its
/// state on everything below it: brighter under the mouse, darker and smaller while pressed, grey when not
/// interactable. Disabling the component also blocks it, without changing its looks.
class Control : public UiElement, public IPressHandler {
    ENGINE_COMPONENT(Control)

public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) {
        if (_interactable != interactable) NoteLookChange();
        _interactable = interactable;
    }
    /// Enabled, active and interactable, as are all groups above it.
    bool IsUsable() const;
    bool IsPressed() const { return _presses > 0; }

    bool StopsPointer() const override { return _hit; }
    void PassOn(Inherited& inherited, const Rect& bounds) const override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter() override { SetHovered(true); }
    void OnPointerExit() override { SetHovered(false); }

protected:
    void OnDisabled() override;
    /// Around the time in which any finger or key holds it. Hiding a pressed control releases it.
    virtual void OnPressed() {}
    virtual void OnReleased() {}
    void Press();
    void Release();

    float _pressedScale = 1;

private:
    void SetHovered(bool hovered) {
        if (_hovered != hovered) NoteLookChange();
        _hovered = hovered;
    }

    bool _interactable = true;
    /// Off: it looks the same in every state.
    bool _feedback = true;
    bool _hit = true;
    bool _hovered = false;
    int _presses = 0;
};

} // namespace Engine
