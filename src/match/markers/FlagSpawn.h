#pragma once
#include "core/Team.h"
#include "engine/scene/Component.h"

class DominationBase;
class PlayerController;

/// The home of a team's flag, and the zone to which that team brings the enemy's.
class FlagSpawn final : public Engine::Component {
    ENGINE_COMPONENT(FlagSpawn)

public:
    Team GetTeam() const { return _team; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    /// Any depth below it counts.
    bool Contains(Vector3 position) const;

    void OnStarted() override;

private:
    void LocalPlayerSet(Ref<PlayerController> player);

    Team _team = Team::A;
    float _radius = 2, _height = 4;
    /// The template of its marker.
    Ref<DominationBase> _spawn;
    Ref<DominationBase> _marker;
};
