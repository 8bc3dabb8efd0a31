#pragma once
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

/// Throws the blood droplets of a scene, with one particle system that lies unturned at the origin.
class BloodSystem final : public Engine::Component {
    ENGINE_COMPONENT(BloodSystem)

public:
    /// Nothing in a scene without a system.
    static void Squirt(Vector3 position, Vector3 direction);

    void OnCreated() override { _instance = this; }

private:
    void DoSquirt(Vector3 position, Vector3 direction);

    static inline Ref<BloodSystem> _instance;
    Ref<Engine::ParticleSystem> bloodSplatter;
    Engine::RandomGenerator _random;
};

/// Splashes and stains the level where droplets land.
class BloodSystemOnCollision final : public Engine::Component, public Engine::IParticleCollisionListener {
    ENGINE_COMPONENT(BloodSystemOnCollision)

public:
    void OnParticleCollision(Ref<Engine::SceneObject> other) override;

private:
    Ref<Engine::ParticleSystem> bloodSplatter, bloodSplash;
};
