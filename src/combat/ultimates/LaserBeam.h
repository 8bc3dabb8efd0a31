#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "match/Team.h"

class DronePilotUltimatePropAudioPlayer;
namespace Engine {
class LineRenderer;
}

/// What is seen and heard of one beam from its parent, the drone.
class LaserBeam final : public Engine::Component {
    ENGINE_COMPONENT(LaserBeam)

public:
    void Init(Team ownerTeam);
    void PointAt(Vector3 position);
    void Hide();

    void OnDestroyed() override { SetSounding(false); }

private:
    void SetSounding(bool sounding);

    /// Its object is active while the beam has a target.
    Ref<Engine::LineRenderer> _lineRenderer;
    /// At the beam's end.
    Ref<Engine::SceneObject> _particle;
    /// As the caster's enemies see it, and as the caster's team does.
    Color _enemyColor, _teamColor;
    Ref<DronePilotUltimatePropAudioPlayer> audioPlayer;

    bool audioIsPlaying = false;
};
