#pragma once
#include "core/Team.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class DronePilotUltimatePropAudioPlayer;
namespace Engine {
class LineRenderer;
}

/// What is seen and heard of one beam from its parent, the drone.
class LaserBeam final : public Engine::Component {
    ENGINE_COMPONENT(LaserBeam)

public:
    /// Starts hidden.
    void Init(Team ownerTeam);
    /// Each step of the drone's descent, with or without a target. Its hum starts with the first one, and lasts as long
    /// as the beam.
    void UpdateLaser(Vector3 position, bool renderLaser);

    void OnDestroyed() override;

private:
    /// Its object is active while the beam has a target.
    Ref<Engine::LineRenderer> _lineRenderer;
    /// At the beam's end.
    Ref<Engine::SceneObject> _particle;
    /// As the caster's enemies see it, and as the caster's team does.
    Color _enemyColor, _teamColor;
    Ref<DronePilotUltimatePropAudioPlayer> audioPlayer;

    bool audioIsPlaying = false;
};
