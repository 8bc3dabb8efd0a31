#pragma once
#include "core/AudioClipGroup.h"
#include "engine/scene/Component.h"
#include "presentation/shell/ToggleFollower.h"

namespace Engine {
class Button;
}

/// Sounds for an element's appearing, disappearing and, if it is a button, being clicked.
class UISound final : public Engine::Component {
    ENGINE_COMPONENT(UISound)

public:
    void OnClick();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Framework::AudioClipInfo _onEnableSound, _onDisableSound, _onClickSound;
    Ref<Engine::Button> _button;
};

/// Sounds the clicks of the button on its object.
class ButtonSound final : public Engine::Component {
    ENGINE_COMPONENT(ButtonSound)

public:
    void OnClick();

    void OnCreated() override;

private:
    Framework::AudioClipInfo _onClick;
    Ref<Engine::Button> _button;
};

/// Sounds the state of its toggle: at each change, and once when it is first shown.
class ToggleSound final : public ToggleFollower {
    ENGINE_COMPONENT(ToggleSound)

public:
    void OnToggleChange(bool isOn) override;

private:
    Framework::AudioClipInfo _onSound, _offSound;
};
