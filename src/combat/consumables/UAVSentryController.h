#pragma once
#include "combat/consumables/DeployedConsumable.h"
#include "engine/math/Color.h"

/// Sends waves out from a point, by the global shader values that the reveal and wave shaders read.
class WallHack final : public Engine::Component {
    ENGINE_COMPONENT(WallHack)

public:
    /// They repeat for as long as it is enabled.
    void FireWave(Vector3 position, float newWaveDuration);

    void OnFrame() override;
    void OnDestroyed() override;

private:
    void UpdateShaderUniforms() const;

    Color color;
    /// The wave's width and fade as shares of its reach, and that reach in metres.
    float wavePercent = 1, fadePercent = 1, distance = 1;

    Vector3 epicenter;
    float waveDuration = 1;
    float timer = 0;
    /// From 0 to 1 in each wave.
    float _progress = 0;
};

/// While it stands, its team sees the enemies through walls.
class UAVSentryController final : public DeployedConsumable {
    ENGINE_COMPONENT(UAVSentryController)

private:
    void SetupVisual() override;
    void Present() override;
    void WillDestroy(bool isQuitting) override;
    void SetEnemiesRevealed(bool revealed);

    Ref<Engine::Material> _uavMaterial;
    Ref<WallHack> _wallHack;

    float _checkEnemymaterialTimer = 0;
    /// Whether this copy has shown the enemies through walls, so that its end must hide them again. Its team's
    /// client may have had no player of its own yet when it started.
    bool _revealed = false;
};
