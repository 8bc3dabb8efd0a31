#pragma once
#include "engine/input/Key.h"
#include "engine/ui/Control.h"

namespace Engine {

class Button : public Control {
    ENGINE_COMPONENT(Button)

public:
    Button();

    SceneEvent<> onClick, onPress, onRelease;

    /// A key that works the button as the pointer does, except while the player types in a field.
    void SetKey(Key key);
    /// Raises `onClick` if the button is usable.
    void Click();

    void OnPointerClick(const PointerEvent&) override { Click(); }
    /// Has every enabled button look at its key. Called once a frame.
    static void ReadKeys();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPressed() override { onPress.Raise(); }
    void OnReleased() override { onRelease.Raise(); }

private:
    void ReadKey();

    Key _key = Key::None;
    bool _heldByKey = false;
};

} // namespace Engine
