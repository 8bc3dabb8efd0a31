#pragma once
#include "engine/scene/Component.h"

/// The switch for blood effects. It saves the settings when its screen closes.
class MenuGameSettings final : public Engine::Component {
    ENGINE_COMPONENT(MenuGameSettings)

public:
    void ToggleBloodEnabled();

    void OnStarted() override { ShowSetting(); }
    void OnQuitting() override { _isQuitting = true; }
    void OnDisabled() override;

private:
    void ShowSetting();

    Ref<Engine::SceneObject> _bloodEnabledCheck;
    bool _isQuitting = false;
};
