#pragma once
#include "match/modes/GameModeController.h"

class FlagObjective;
class FlagSpawn;

/// Capture the flag: a team scores by carrying the enemy's flag home, while its own is there.
class CaptureTheFlag final : public GameModeController {
    ENGINE_COMPONENT(CaptureTheFlag)

public:
    /// Empty on a client until they have arrived.
    Ref<FlagObjective> FlagA() const { return _flagA; }
    Ref<FlagObjective> FlagB() const { return _flagB; }
    Ref<FlagObjective> FlagOf(Team team) const { return team == Team::A ? _flagA : _flagB; }
    /// Whether the player carries the enemy's flag.
    bool IsHolder(const PlayerController& player) const;

    // What the flags report.
    void FlagStolen(PlayerController& player);
    void FlagRecovered(PlayerController& player);
    /// The carrier of that team's flag stands in their own base.
    void ValidateFlagCapture(Team team);

    void Initialize() override;
    void OnFrame() override;

private:
    bool StepRules() override { return true; }
    Ref<FlagObjective> CreateFlag(FlagSpawn& home, FlagSpawn& objective);

    Ref<FlagObjective> _flagTemplate;
    Ref<FlagSpawn> _flagSpawnA, _flagSpawnB;
    Ref<FlagObjective> _flagA, _flagB;
};
