/*
 * Counts the presses that hold a control, and turns its state into the brightness, grey and zoom
 * that a canvas walk hands down through `PassOn`.
 */
#include "engine/ui/Control.h"

#include "base/Fields.h"
#include "engine/ui/CanvasWalk.h"

namespace Engine {
namespace {

constexpr float HoveredBrightness = 1.16f;
constexpr float PressedBrightness = 0.86f;
constexpr float DisabledBrightness = 0.62f;

} // namespace

DESCRIBE(Control, FIELDS(_interactable, _feedback, _hit, _pressedScale), PROPERTIES(Interactable),
         METHODS(SetInteractable))

bool Control::IsUsable() const {
    return _interactable && IsActiveAndEnabled() && InheritedAt(GetObject()).interactable;
}

void Control::PassOn(Inherited& inherited, const Rect& bounds) const {
    if (!_feedback) return;
    if (!_interactable || !inherited.interactable) {
        // Dims once however many disabled controls are nested: by 0.62, not 0.62 * 0.62.
        if (!std::exchange(inherited.grey, true)) inherited.brightness *= DisabledBrightness;
    } else if (IsPressed()) {
        inherited.brightness *= PressedBrightness;
        // Needs the zoom from before the next line to keep the centre in place: from zoom 1 at
        // scale 0.9, a centre at 100 adds 10, and 100 * 0.9 + 10 = 100.
        inherited.zoomOffset += bounds.Center() * (inherited.zoom * (1 - _pressedScale));
        inherited.zoom *= _pressedScale;
    } else if (_hovered) {
        inherited.brightness *= HoveredBrightness;
    }
}

void Control::OnPointerDown(const PointerEvent&) {
    if (IsUsable()) Press();
}

void Control::OnPointerUp(const PointerEvent&) {
    // Without asking `IsUsable`, so a control made non-interactable while held still lets go.
    Release();
}

void Control::Press() {
    if (++_presses > 1) return;
    NoteLookChange();
    OnPressed();
}

void Control::Release() {
    if (_presses == 0 || --_presses > 0) return;
    NoteLookChange();
    OnReleased();
}

void Control::OnDisabled() {
    UiElement::OnDisabled();
    _hovered = false;
    // The count is cleared first, so a pointer lifted later finds no press and `OnReleased` runs
    // once.
    if (std::exchange(_presses, 0) > 0) OnReleased();
}

} // namespace Engine
