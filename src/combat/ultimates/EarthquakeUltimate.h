#pragma once
#include "combat/ultimates/BlowUltimate.h"
#include "combat/ultimates/UltimateObject.h"

namespace Engine {
class Material;
}

/// What is seen of the earthquake: it travels, grows and fades, and hurts nobody.
class EarthquakeShockwave final : public UltimateObject {
    ENGINE_COMPONENT(EarthquakeShockwave)

public:
    /// It ends as wide as a cone of that half-angle.
    void Init(float angle, float duration, Vector3 startPos, Vector3 finalPos);

    void OnFrame() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    float SyncInterval() const override { return 0.5f; }

private:
    void SetOut();
    void InitilizeFadingMaterials();
    void LeaveEmittersBehind();
    void Show(float progress);

    std::vector<Ref<Engine::SceneObject>> _scalingObjects, _fadingObjects, _oneTimeEmitters;
    /// Its progress over its life.
    Curve _curve;

    float _shockwaveDuration = 0, _shockwaveElapsedTime = 0;
    Vector3 _ultStartPos, _ultFinalPos;
    float _finalScale = 1;
    std::vector<Ref<Engine::Material>> _fadingMaterials;
};

/// Strikes and pushes the enemies in a cone ahead.
class EarthquakeUltimate final : public BlowUltimate {
    ENGINE_COMPONENT(EarthquakeUltimate)

private:
    void Fire() override;
    bool Covers(Vector3 point) const override;
    Vector3 PushAlong(Vector3 direction) const override;

    Ref<EarthquakeShockwave> _shockwave;
    /// The cone's apex lies this far behind the eye, so that it has some width at the hero.
    float _offset = 5;
    /// Its half-angle.
    float _angle = 20;
};
