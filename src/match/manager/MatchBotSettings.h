#pragma once
#include "core/utils/Chance.h"
#include "data/BotData.h"
#include "data/GameCatalog.h"
#include "data/items/ItemData.h"
#include "data/items/ItemKinds.h"
#include "data/items/UpgradeStep.h"
#include "data/user/Loadout.h"
#include "server/api/UserProfileResponse.h"

#include <functional>

/// How strong the bots of one match are, and what they carry.
struct MatchBotSettings {
    using BotResponse = HandlerResponses::UserMatchProfileResponse::BotResponse;
    using EquipmentSettings = BotInfo::EquipmentSettings;

    /// From the trophies and rank of the player for whom the match is made. Of the game server's `bots` only the first
    /// counts; when the tables know its id, that picks the row in place of the trophies.
    MatchBotSettings(int matchElo, int rank, const std::vector<BotResponse>& bots = {});

    int MatchElo() const { return _matchElo; }
    /// The ranks that a fresh bot may show, both included.
    int MatchRankMin() const { return _matchRankMin; }
    int MatchRankMax() const { return _matchRankMax; }
    UniqueId BotId() const { return _botId; }
    float BotTrueElo() const { return _botTrueElo; }
    /// The row of the bot tables; -1 when none applies.
    int BotIndex() const { return _botIndex; }
    /// The row to build a bot from: the weakest, when none applies.
    size_t Row() const { return static_cast<size_t>(std::max(_botIndex, 0)); }

    /// New items for one bot, none of them in two loadouts. Its first hero is none of `teamHeroes` while another is
    /// left, so that a team does not field one hero several times. Throws `Format` when no league is low enough for
    /// the row.
    static User::Loadouts GenerateBotLoadouts(const EquipmentSettings& settings,
                                              const std::vector<UniqueId>& teamHeroes = {});

    // One item of each definition whose rarity starts at or below the row's least level.
    static std::vector<std::shared_ptr<WeaponDataItem>> GenerateProfileEquipment(const EquipmentSettings& settings);
    static std::vector<std::shared_ptr<CharacterDataItem>> GenerateProfileCharacters(const EquipmentSettings& settings);
    static std::vector<std::shared_ptr<ConsumableDataItem>> GenerateConsumables(const EquipmentSettings& settings);
    /// One level for all parts. Unlike those of characters and consumables, it stays below `maxLevel`.
    static PartLevels<WeaponPartIdentifier> GenerateWeaponParts(const WeaponData& weapon, int minLevel, int maxLevel);

    /// Empty when no definition of that type qualifies.
    template <class T> static Ref<T> GetRandomItem(const std::function<bool(const T&)>& predicate = {}) {
        std::vector<Ref<T>> candidates;
        for (const Ref<CollectibleItemData>& item : GameCatalog::Get().CollectibleItems()) {
            const Ref<T> typed = item.As<T>();
            if (typed && (!predicate || predicate(*typed))) candidates.push_back(typed);
        }
        return candidates.empty() ? nullptr : Utils::Sample(candidates);
    }

private:
    int _matchElo;
    int _matchRankMin, _matchRankMax;
    UniqueId _botId;
    float _botTrueElo = 0;
    int _botIndex;
};
