#pragma once
#include "base/Enum.h"
#include "engine/render/ParticleSystem.h"

enum class BulletTracerType { RegularSingle, AlienSingle, RegularMulti, AlienMulti };
ENUM_NAMES(BulletTracerType, RegularSingle, AlienSingle, RegularMulti, AlienMulti)

/// Draws every tracer of a match with a few shared particle systems, which lie unturned at the origin.
class BulletTracerSystem final : public Engine::Component {
    ENGINE_COMPONENT(BulletTracerSystem)

public:
    using BulletTracerType = ::BulletTracerType;

    struct BulletTracerInfo {
        DESCRIBED(BulletTracerInfo)

        BulletTracerType type = BulletTracerType::RegularSingle;
        std::vector<Ref<Engine::ParticleSystem>> bulletTracers;
        /// Particles for each system and shot.
        int emissions = 1;
    };

    /// Nothing in a scene without a system.
    static void Squirt(Vector3 position, Vector3 direction, BulletTracerType type);

    void OnCreated() override { _instance = this; }

private:
    void DoSquirt(Vector3 position, Vector3 direction, BulletTracerType type) const;

    static inline Ref<BulletTracerSystem> _instance;
    std::vector<BulletTracerInfo> _bulletTracers;
};

/// Leaves a mark where a tracer meets the level.
class BulletTracerCollision final : public Engine::Component, public Engine::IParticleCollisionListener {
    ENGINE_COMPONENT(BulletTracerCollision)

public:
    void OnParticleCollision(Ref<Engine::SceneObject> other) override;

private:
    Ref<Engine::ParticleSystem> bullet;
    Ref<Engine::ParticleSystem> bulletMark;
};
