#pragma once
#include "core/Team.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

/// Tells the scene that a collider has entered its trigger volume.
class SendTriggerEnter final : public Engine::Component, public Engine::ContactListener {
    ENGINE_COMPONENT(SendTriggerEnter)

public:
    /// From the entry of a collider that counts until any collider leaves.
    bool IsTriggered() const { return _isTriggered; }

    void OnStarted() override { _isTriggered = false; }
    void OnEnabled() override { _isTriggered = false; }
    void OnDisabled() override { _isTriggered = false; }
    void OnTriggerEntered(Engine::Collider& other) override;
    void OnTriggerLeft(Engine::Collider&) override { _isTriggered = false; }

private:
    /// The tags that count; without any, all do.
    std::vector<std::string> _tagConditions;
    SceneEvent<> _onTriggerEnter;
    bool _isTriggered = false;
};

/// Tells the scene that the human player of an offline match has entered its trigger volume.
class OnEnteredCollider final : public Engine::Component, public Engine::ContactListener {
    ENGINE_COMPONENT(OnEnteredCollider)

public:
    SceneEvent<> enteredTrigger;

    void OnTriggerEntered(Engine::Collider& other) override;
};

/// Marks an object as a team's.
class BaseBlock final : public Engine::Component {
    ENGINE_COMPONENT(BaseBlock)

public:
    Team GetTeam() const { return _team; }

private:
    Team _team = Team::None;
};
