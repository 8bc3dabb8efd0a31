#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

/// Destroys its object when it is disabled.
class DestroyOnDisable final : public Engine::Component {
    ENGINE_COMPONENT(DestroyOnDisable)

public:
    void OnDisabled() override { Engine::Destroy(GetObject()); }
};

/// Lets content bind actions to the moments of an object's life.
class DoItOn final : public Engine::Component {
    ENGINE_COMPONENT(DoItOn)

public:
    void OnCreated() override { _onCreated.Raise(); }
    void OnStarted() override { _onStarted.Raise(); }
    void OnEnabled() override { _onEnabled.Raise(); }
    void OnDisabled() override { _onDisabled.Raise(); }
    void OnDestroyed() override { _onDestroyed.Raise(); }

private:
    SceneEvent<> _onCreated, _onStarted, _onEnabled, _onDisabled, _onDestroyed;
};
