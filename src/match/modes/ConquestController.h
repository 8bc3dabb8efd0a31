#pragma once
#include "match/modes/AreaModeController.h"

class DominationBase;

/// Conquest: a team takes the area by outnumbering the other inside it for a while, and scores as long as it owns it.
/// The enemy must first make it neutral again.
class ConquestController final : public AreaModeController {
    ENGINE_COMPONENT(ConquestController)

public:
    /// Its frame colours the zone; the rules go in physics steps.
    static constexpr bool ForDrawing = true;
    /// None while the area is neutral.
    Team ConqueredByTeam() const { return _conqueredByTeam; }
    /// From `ConquestTime`, where team A takes the area, down to its negative, where team B does.
    float ConquestTimer() const { return _conquestTimer; }
    float ConquestTime() const { return _conquestTime; }
    /// The team with more players inside.
    Team TeamConquering() const;
    bool IslocalPlayerInsideArea() const { return _isLocalPlayerInsideArea; }
    void ApplyScoreFillRate(float rate) override { _scoreFillRate = rate; }

    void OnStarted() override;
    void OnFrame() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void StepView() override;
    bool StepRules() override;
    std::optional<Team> PropsTeam() const override { return _conqueredByTeam; }
    bool EndMatchCondition() const override;
    void StepTimer();
    void StepOwnedArea();
    void StepNeutralArea();

    /// The owner's points a second.
    float _scoreFillRate = 1;
    /// Seconds that an advantage of one player needs to take a neutral area.
    float _conquestTime = 5;
    Color _blueTeam, _redTeam;
    Ref<DominationBase> _flagTemplate;

    Team _conqueredByTeam = Team::None;
    float _conquestTimer = 0;
    /// Team A's players inside, less team B's.
    int _conquerTeamFactor = 0;
    bool _isLocalPlayerInsideArea = false;
    Ref<DominationBase> _dominationBase;
};
