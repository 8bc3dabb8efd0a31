#pragma once
#include "base/OrderedMap.h"
#include "core/UniqueId.h"
#include "engine/assets/DataAsset.h"

class BotData;
class CharacterData;
class ChestData;
class CollectibleItemData;
class ConsumableData;
class GameData;
class GameRewardData;
class IapId;
class LeagueData;
class QuestData;
class StoreData;
class StorePackData;
class WeaponData;
struct GameInfo;

/// Every definition of the game. The client, the match server and the back end all read this one asset, so its rules
/// need no application object. The definitions hold their balance only after a calibration (see `Calibration`).
class GameCatalog final : public Engine::DataAsset {
    DESCRIBED(GameCatalog)

public:
    /// In the order of the catalogue. `ValueOr(id)` gives an empty reference for an unknown id, `At(id)` throws.
    template <class T> using Table = OrderedMap<UniqueId, Ref<T>>;

    /// The content compiler makes it, from the definitions that the calibration sources name.
    static constexpr const char* ResourceName = "calibration/catalog";

    /// Loads it on first use.
    static GameCatalog& Get();
    /// The global tables.
    static const GameInfo& Rules();

    GameData& GetGameData() const;
    StoreData& GetStoreData() const;
    BotData& GetBotData() const;

    const std::vector<Ref<CollectibleItemData>>& CollectibleItems() const { return _collectibleItems; }
    const std::vector<Ref<ChestData>>& ChestsData() const { return _chestsData; }
    const std::vector<Ref<StorePackData>>& Packs() const { return _packs; }
    const std::vector<Ref<GameRewardData>>& RewardsData() const { return _rewardsData; }
    const std::vector<Ref<QuestData>>& QuestsData() const { return _questData; }
    /// A league's position is its number.
    const std::vector<Ref<LeagueData>>& Leagues() const { return _leagueData; }
    /// What billing sells.
    const std::vector<Ref<IapId>>& Products() const { return _products; }

    const Table<WeaponData>& Weapons() const { return _weaponsById; }
    const Table<CharacterData>& Characters() const { return _charactersById; }
    const Table<ConsumableData>& Consumables() const { return _consumablesById; }
    const Table<ChestData>& Chests() const { return _chestsById; }
    const Table<StorePackData>& PacksDictionary() const { return _packsById; }
    const Table<GameRewardData>& Rewards() const { return _rewardsById; }
    const Table<QuestData>& Quests() const { return _questsById; }

    /// These are empty when there is none.
    Ref<CollectibleItemData> FindCollectible(UniqueId id) const;
    Ref<LeagueData> FindLeague(int league) const;
    Ref<IapId> FindProduct(std::string_view sku) const;
    bool IsSubscription(std::string_view sku) const;

    /// The last league whose threshold the trophies reach.
    Ref<LeagueData> LeagueForTrophies(int trophies) const;
    /// Half of what lies above the start league's threshold is lost.
    int TrophiesAfterSeasonReset(int trophies) const;

    void OnEnabled() override;

private:
    Ref<GameData> _gameData;
    Ref<StoreData> _storeData;
    Ref<BotData> _botData;
    std::vector<Ref<CollectibleItemData>> _collectibleItems;
    std::vector<Ref<ChestData>> _chestsData;
    std::vector<Ref<StorePackData>> _packs;
    std::vector<Ref<GameRewardData>> _rewardsData;
    std::vector<Ref<LeagueData>> _leagueData;
    std::vector<Ref<QuestData>> _questData;
    std::vector<Ref<IapId>> _products;

    Table<WeaponData> _weaponsById;
    Table<CharacterData> _charactersById;
    Table<ConsumableData> _consumablesById;
    Table<ChestData> _chestsById;
    Table<StorePackData> _packsById;
    Table<GameRewardData> _rewardsById;
    Table<QuestData> _questsById;
};
