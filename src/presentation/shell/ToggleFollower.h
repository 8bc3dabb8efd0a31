#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Toggle;
}

/// Follows a toggle, its own object's unless `toggle` names another: hears each change, and the state once at start.
class ToggleFollower : public Engine::Component {
    ENGINE_COMPONENT(ToggleFollower)

public:
    virtual void OnToggleChange(bool isOn) = 0;

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    Ref<Engine::Toggle> _toggle;
};
