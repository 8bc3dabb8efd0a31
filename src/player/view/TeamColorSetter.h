#pragma once
#include "core/Team.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

/// Colours the renderer beside it by whether its team is the local player's.
class TeamColorSetter final : public Engine::Component {
    ENGINE_COMPONENT(TeamColorSetter)

public:
    Team GetTeam() const { return _team; }
    /// Before its first frame.
    void SetTeam(Team team) { _team = team; }

    void OnStarted() override;

private:
    Color _allyColor = Color::Blue, _oponentColor = Color::Red;
    Team _team = Team::A;
};
