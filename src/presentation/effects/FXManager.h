#pragma once
#include "engine/scene/Component.h"

#include "presentation/effects/FXHitMaterial.h"
#include <map>

/// Shows and sounds impacts. Whatever can hit things keeps its own copy of `effects/impacts/manager`, because the
/// sound comes from the manager's object. The effects come from the scene's pool.
class FXManager final : public Engine::Component {
    ENGINE_COMPONENT(FXManager)

public:
    using FXHitMaterial = ::FXHitMaterial;

    struct HitEffect {
        DESCRIBED(HitEffect)

        FXHitMaterial material = FXHitMaterial::Untagged;
        /// Its up axis is turned along the surface's normal.
        Ref<Engine::SceneObject> hitEffect;
        float _destroyParticleAfter = 1;
    };

    /// The material that a surface's tag names; `Untagged` for any other tag.
    static FXHitMaterial MaterialOfTag(std::string_view tag);

    void Hit(Vector3 position, Vector3 hitNormal, FXHitMaterial material);
    /// Without the sound. A material that has no effect shows nothing.
    void PlayParticle(Vector3 position, Vector3 hitNormal, FXHitMaterial material) const;

    void OnCreated() override;

private:
    std::vector<HitEffect> _hitEffects;
    bool _disableSound = false;
    /// The first entry of each material wins.
    std::map<FXHitMaterial, HitEffect> _hitEffectsDict;
};
