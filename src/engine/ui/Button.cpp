#include "engine/ui/Button.h"

#include "base/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/InputField.h"

namespace Engine {
namespace {

constexpr float PressedScale = 0.96f;

/// The enabled buttons that have a key.
std::vector<Ref<Button>> keyedButtons;
/// The room of the copy that reading the keys walks.
std::vector<Ref<Button>> keyedRoom;

} // namespace

DESCRIBE(Button, FIELDS(onClick, onPress, onRelease, _key), METHODS(Click))

Button::Button() {
    _pressedScale = PressedScale;
}

void Button::Click() {
    if (IsUsable()) onClick.Raise();
}

void Button::SetKey(Key key) {
    _key = key;
    std::erase(keyedButtons, this);
    if (_key != Key::None && IsActiveAndEnabled()) keyedButtons.emplace_back(this);
}

void Button::OnEnabled() {
    Control::OnEnabled();
    SetKey(_key);
}

void Button::OnDisabled() {
    std::erase(keyedButtons, this);
    _heldByKey = false;
    Control::OnDisabled();
}

void Button::ReadKeys() {
    // A button's press may key or unkey others, so the walk goes over a copy, whose room stays from frame to frame.
    std::vector<Ref<Button>> keyed = std::move(keyedRoom);
    keyed.assign(keyedButtons.begin(), keyedButtons.end());
    for (const Ref<Button> button : keyed) {
        if (button) Guarded(button->GetObject(), [&] { button->ReadKey(); });
    }
    keyed.clear();
    keyedRoom = std::move(keyed);
}

void Button::ReadKey() {
    if (_heldByKey && !Input::IsHeld(_key)) {
        _heldByKey = false;
        Release();
        Click();
    } else if (!_heldByKey && Input::WasPressed(_key) && !InputField::Focused() && IsUsable()) {
        _heldByKey = true;
        Press();
    }
}

} // namespace Engine
