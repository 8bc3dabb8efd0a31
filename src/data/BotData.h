#pragma once
#include "base/OrderedMap.h"
#include "core/UniqueId.h"
#include "data/InjectReceiver.h"
#include "engine/assets/DataAsset.h"

/// The bots' calibration record. One index selects a bot's row in each of its lists.
struct BotInfo {
    DESCRIBED(BotInfo)

    struct BotProfile {
        DESCRIBED(BotProfile)
        /// As the game server names it in a match's information.
        UniqueId id;
        /// The player level that the bot shows.
        int level = 0;
    };

    struct AiSettings {
        DESCRIBED(AiSettings)
        int requiredElo = 0;
        /// How far the aim wobbles sideways.
        float aimOscillationAmplitude = 0;
        /// Degrees per second at most.
        float aimSpeed = 0;
        /// Seconds of a burst, and of the pause after it.
        float botFireShootTime = 0, botFireWaitTime = 0;
        float viewAngle = 0;
        /// Percent.
        float useUltimateChance = 0;
    };

    struct EquipmentSettings {
        DESCRIBED(EquipmentSettings)
        int requiredElo = 0;
        int weaponLevelMin = 0, weaponLevelMax = 0;
        int characterLevelMin = 0, characterLevelMax = 0;
        int consumableLevelMin = 0, consumableLevelMax = 0;
    };

    std::vector<BotProfile> profile;
    std::vector<AiSettings> behaviour;
    /// Ascending by `requiredElo`.
    std::vector<EquipmentSettings> equipment;
    /// Percent, by consumable.
    OrderedMap<UniqueId, std::vector<float>> useConsumableChances;

    /// The last equipment row that the Elo reaches; -1 when it reaches none.
    int RowForElo(int matchElo) const;
};

class BotData final : public Engine::DataAsset, public InjectReceiver<BotInfo> {
    DESCRIBED(BotData)

public:
    using BotInfo = ::BotInfo;
    using BotProfile = BotInfo::BotProfile;
    using AiSettings = BotInfo::AiSettings;
    using EquipmentSettings = BotInfo::EquipmentSettings;
};
