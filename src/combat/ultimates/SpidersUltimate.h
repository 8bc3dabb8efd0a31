#pragma once
#include "combat/Walker.h"
#include "combat/ultimates/TeamMasks.h"
#include "combat/ultimates/UltimateObject.h"
#include "combat/ultimates/WindUpUltimate.h"

class AgentUltimatePropAudioPlayer;

/// Hears when a spider's animation wants dust at its feet.
class SpiderAnimationEvents final : public Engine::Component {
    ENGINE_COMPONENT(SpiderAnimationEvents)

public:
    Event<bool> EventRunParticle;

    void AnimationEvent(const std::string& param);
};

/// A walking bomb. It waits a moment, runs to an enemy, leaps and explodes; or it explodes when its life runs out.
class SpiderSeeker final : public UltimateObject {
    ENGINE_COMPONENT(SpiderSeeker)

public:
    /// Raised with authority only.
    Event<Ref<SpiderSeeker>> EventExploded;

    /// `target` may be empty. The offset's z is ahead of the caster, and its x to the left.
    void Setup(PlayerController& caster, Ref<PlayerController> target, Vector3 spawnOffset);
    /// Another of the same launch: the last one to go clears the caster's HUD mark.
    void RegisterDestroy(SpiderSeeker& spider);

    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    Engine::Channel SyncChannel() const override { return Engine::Channel::Unreliable; }

private:
    void SubtractSpidersCount(Ref<SpiderSeeker> spider) { std::erase(_spiders, spider); }
    void Explode();

    Walker _walker;
    TeamMasks _masks;
    Ref<Engine::SceneObject> _explode;
    Ref<AgentUltimatePropAudioPlayer> _audioPlayer;
    /// Seconds left.
    float _lifeTime = 11;

    std::vector<Ref<SpiderSeeker>> _spiders;
};

/// Drops four spiders, each with an enemy of its own while there are enough.
class SpidersUltimate final : public WindUpUltimate {
    ENGINE_COMPONENT(SpidersUltimate)

private:
    void Fire() override;
    /// Each spider of the launch knows the others.
    void LaunchSpiders();
    Ref<SpiderSeeker> SpawnSpider(Ref<PlayerController> target, size_t index);

    Ref<SpiderSeeker> _spiderTemplate;
    std::vector<Vector3> _spawnOffsets;
};
