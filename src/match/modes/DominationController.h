#pragma once
#include "engine/math/Curve.h"
#include "match/modes/AreaModeController.h"

#include <unordered_map>

/// Domination: a team scores while it outnumbers the other inside the area, by its share of the players there.
class DominationController final : public AreaModeController {
    ENGINE_COMPONENT(DominationController)

public:
    /// From -1, with only team A inside, to 1, with only team B.
    float DominationWeight() const { return _dominationWeight; }
    /// Alive inside the area. Known in an online match only.
    bool IslocalPlayerDominating() const { return _localPlayerDominating; }

    void OnStarted() override;
    void OnFrame() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void StepView() override;
    bool StepRules() override;
    std::optional<Team> PropsTeam() const override { return std::nullopt; }
    void AwardPersonalPoints(PlayerController& player, float points);

    /// A team's points a second, at full share.
    float _scoreFillRate = 1;
    float _teamASpeedMultiplier = 1;
    /// A player's own points for each that the team earns while they are inside.
    float _scorePerPoints = 1;
    bool _ignoreTimeScale = false;
    /// From the local team's dominance, through nobody's, to the enemy's.
    Gradient _colorDomination;
    float _colorSmoothness = 4;

    float _dominationWeight = 0;
    float _currentGradient = 0.5f;
    float _lastScore = 0;
    bool _localPlayerDominating = false;
    /// What each player has earned beyond the whole points that are in their score already.
    std::unordered_map<uint32_t, float> _pointFractions;
};
