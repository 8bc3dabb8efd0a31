/*
 * Holds the rules for making offers as two lists of triggers, one for one-time and one for
 * recurring offers. Each trigger ties a pack, by its id, to a condition that starts the offer and
 * one that ends it. `StoreData` is the asset that receives the whole record.
 */
#pragma once
#include "base/Enum.h"
#include "core/UniqueId.h"
#include "data/InjectReceiver.h"
#include "engine/assets/DataAsset.h"

/// The store's calibration record: when one-time and recurring offers are made.
struct StoreInfo {
    DESCRIBED(StoreInfo)

    enum class TriggerType {
        // The default, which tells a trigger without a type from the real kinds.
        Unknown,
        TotalBattleCount,
        UnlockWeaponTier,
        NewWeaponReceived,
        NewCharacterReceived,
        NewLeagueReached
    };
    enum class RecurringTriggerType { Unknown, LowCurrency };

    /// A condition; `type` says which fields count.
    struct TriggerInfo {
        DESCRIBED(TriggerInfo)
        TriggerType type = TriggerType::Unknown;
        int totalBattleCount = 0, unlockedTier = 0, league = 0;
        UniqueId weaponId, characterId;
        /// The player must own more characters than this.
        int characterUnlockIndex = 0;
    };

    // An `OfferItem` made from a trigger keeps its own copy of this.
    struct OneTimeTriggerInfo {
        DESCRIBED(OneTimeTriggerInfo)
        UniqueId packId;
        /// Seconds that the offer lasts once seen.
        int timeout = 0;
        // Either may be absent, which differs from a condition of type `Unknown`.
        std::optional<TriggerInfo> triggerStart, triggerEnd;
    };

    struct RecurringTriggerInfo {
        DESCRIBED(RecurringTriggerInfo)
        RecurringTriggerType type = RecurringTriggerType::Unknown;
        int lowCurrency = 0;
    };

    // Has no timeout of its own, only a frequency: 86400 would be one day.
    struct RecurringTriggerInfos {
        DESCRIBED(RecurringTriggerInfos)
        UniqueId packId;
        /// Seconds.
        int frequency = 0;
        // These use the recurring kind of condition, which has its own type enum and cannot stand
        // in for a `TriggerInfo`.
        std::optional<RecurringTriggerInfo> triggerStart, triggerEnd;
    };

    struct OneTimeInfo {
        DESCRIBED(OneTimeInfo)
        std::vector<OneTimeTriggerInfo> triggers;
    };

    struct RecurringInfo {
        DESCRIBED(RecurringInfo)
        std::vector<RecurringTriggerInfos> triggers;
    };

    struct OffersInfo {
        DESCRIBED(OffersInfo)
        OneTimeInfo oneTime;
        RecurringInfo recurring;
    };

    OffersInfo offers;
};

// A new trigger kind needs its name here as well as in the enum.
ENUM_NAMES(StoreInfo::TriggerType, Unknown, TotalBattleCount, UnlockWeaponTier, NewWeaponReceived, NewCharacterReceived,
           NewLeagueReached)
ENUM_NAMES(StoreInfo::RecurringTriggerType, Unknown, LowCurrency)

class StoreData final : public Engine::DataAsset, public InjectReceiver<StoreInfo> {
    DESCRIBED(StoreData)

public:
    using StoreInfo = ::StoreInfo;
    using TriggerType = StoreInfo::TriggerType;
    using TriggerInfo = StoreInfo::TriggerInfo;
    using OneTimeTriggerInfo = StoreInfo::OneTimeTriggerInfo;
    using RecurringTriggerInfos = StoreInfo::RecurringTriggerInfos;
};
