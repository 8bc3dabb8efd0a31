#pragma once
#include "core/Team.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Material;
}

/// Colours a map's props by who leads, as the local player sees it.
class ArenaPropsTint final : public Engine::Component {
    ENGINE_COMPONENT(ArenaPropsTint)

public:
    void SetToTeam(Team leader);
    void SetTeamNone() { SetMeshesToColor(_none); }
    void SetTeamWinning() { SetMeshesToColor(_winning); }
    void SetTeamLosing() { SetMeshesToColor(_losing); }
    /// Sets the materials' "_Tint".
    void SetMeshesToColor(Color color);

    void OnStarted() override { SetTeamNone(); }

private:
    std::vector<Ref<Engine::Material>> _materials;
    Color _none, _winning, _losing;
    Team _currentTeam = Team::None;
};
