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
    for (const Ref<Button> button : std::vector(keyedButtons)) {
        if (button) Guarded(button->GetObject(), [&] { button->ReadKey(); });
    }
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
