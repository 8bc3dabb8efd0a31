#pragma once
#include "data/Definition.h"
#include "data/InjectReceiver.h"

/// A league's calibration record.
struct LeagueInfo {
    DESCRIBED(LeagueInfo)

    /// From 0.
    int league = 0;
    /// A player is promoted into the league above the first number of trophies, and demoted out of it below the second.
    int requiredElo = 0, demotedElo = 0;
    int victoryRewardSoft = 0;
    std::vector<UniqueId> visibleChests;
    /// For a player who ends a season here.
    UniqueId seasonResetChest;
    int respawnCooldownSeconds = 0;
    /// The hard currency that buys an instant respawn.
    int respawnCostHC = 0;
};

class LeagueData final : public Definition, public ITitled, public InjectReceiver<LeagueInfo> {
    DESCRIBED(LeagueData)

public:
    using LeagueInfo = ::LeagueInfo;

    std::string Title() const override { return Localized(_titleKey); }
    /// The badge.
    Ref<Engine::Sprite> PictureBody() const { return _pictureBody; }

private:
    Ref<Vexlo::Modules::LocalizationKey> _titleKey;
    Ref<Engine::Sprite> _pictureBody;
};
