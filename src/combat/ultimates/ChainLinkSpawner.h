#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Renderer;
}

/// One link. It faces the hand, so the next one lies behind it.
class ChainLink final : public Engine::Component {
    ENGINE_COMPONENT(ChainLink)

public:
    Ref<Engine::SceneObject> NextLink() const { return _nextLink; }

private:
    Ref<Engine::SceneObject> _nextLink;
};

/// Hears the moments of a throw's animation.
class ChainAnimationEvents final : public Engine::Component {
    ENGINE_COMPONENT(ChainAnimationEvents)

public:
    Event<> EventEnableHand, EventStopChain, EventOriginalChain;

    void AnimationEvent(const std::string& name);
};

/// Lays as many links as reach from the hand to the hook.
class ChainLinkSpawner final : public Engine::Component {
    ENGINE_COMPONENT(ChainLinkSpawner)

public:
    /// From now on the chain runs from there to the hook.
    void SetFrom(Ref<Engine::SceneObject> from);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    void EnableHand() { ShowRenderers(true); }
    void StopChain() { _attachedTo = _rollbackJoint; }
    void OriginalChain() { _attachedTo = _from; }
    void ShowRenderers(bool shown);
    void SetLinkCount(size_t count);

    Ref<ChainLink> _chainLinkTemplate;
    /// Where the chain ends on the hook's way out, and on its way back.
    Ref<Engine::SceneObject> _chainLinkSpawn, _rollbackJoint;
    /// A link's length.
    float _linkMagnitude = 0.1633804f;
    Ref<ChainAnimationEvents> _chainAnimationEvents;
    /// Hidden until the animation says "disableHand".
    std::vector<Ref<Engine::Renderer>> _renderers;

    Ref<Engine::SceneObject> _from, _attachedTo;
    std::vector<Ref<ChainLink>> _chainLinks;
};
