/*
 * Loads the one catalogue asset and answers lookups in its definitions. The described lists are
 * the source; `OnEnabled` derives the tables by id from them, and both refer to the same objects,
 * so a calibration through either is seen in both. Leagues are found by position and products by
 * sku, so they have no table. Answers that depend on `Info()`, such as league thresholds, need the
 * calibration to have run first.
 */
#include "data/GameCatalog.h"

#include "base/Fields.h"
#include "data/BotData.h"
#include "data/GameData.h"
#include "data/LeagueData.h"
#include "data/QuestData.h"
#include "data/items/CharacterData.h"
#include "data/items/ChestData.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponData.h"
#include "data/rewards/GameRewardData.h"
#include "data/store/IapId.h"
#include "data/store/StoreData.h"
#include "data/store/StorePackData.h"
#include "engine/assets/Resources.h"

DESCRIBE(GameCatalog, FIELDS(_gameData, _storeData, _botData, _collectibleItems, _chestsData, _packs, _rewardsData,
                             _leagueData, _questData, _products))

namespace {

/// Of those definitions that are a `Kind`.
template <class Kind, class Listed> GameCatalog::Table<Kind> TableOf(const std::vector<Ref<Listed>>& definitions) {
    // `As` gives an empty reference for a definition of another kind, which is skipped. This lets
    // one mixed list feed several tables.
    GameCatalog::Table<Kind> table;
    for (const auto& definition : definitions)
        if (const Ref<Kind> kind = definition.template As<Kind>()) table.Add(kind->GetUniqueId(), kind);
    return table;
}

} // namespace

GameCatalog& GameCatalog::Get() {
    // The static reference keeps the asset loaded between calls.
    static Ref<GameCatalog> catalog;
    if (!catalog) catalog = Engine::Resources::Load<GameCatalog>(ResourceName);
    return *catalog;
}

const GameInfo& GameCatalog::Rules() {
    return Get().GetGameData().Info();
}

// The tables are snapshots: a later change to a list would not show in them until this runs again.
void GameCatalog::OnEnabled() {
    _weaponsById = TableOf<WeaponData>(_collectibleItems);
    _charactersById = TableOf<CharacterData>(_collectibleItems);
    _consumablesById = TableOf<ConsumableData>(_collectibleItems);
    _chestsById = TableOf<ChestData>(_chestsData);
    _packsById = TableOf<StorePackData>(_packs);
    _rewardsById = TableOf<GameRewardData>(_rewardsData);
    _questsById = TableOf<QuestData>(_questData);
}

GameData& GameCatalog::GetGameData() const {
    return *_gameData;
}

StoreData& GameCatalog::GetStoreData() const {
    return *_storeData;
}

BotData& GameCatalog::GetBotData() const {
    return *_botData;
}

Ref<CollectibleItemData> GameCatalog::FindCollectible(UniqueId id) const {
    for (const auto& item : _collectibleItems)
        if (item->GetUniqueId() == id) return item;
    return nullptr;
}

Ref<LeagueData> GameCatalog::FindLeague(int league) const {
    // `std::ssize` is signed, so the comparison with an int is sound. With five leagues, 0 to 4
    // are found.
    return league >= 0 && league < std::ssize(_leagueData) ? _leagueData[static_cast<size_t>(league)] : nullptr;
}

Ref<IapId> GameCatalog::FindProduct(std::string_view sku) const {
    for (const auto& product : _products)
        if (product->ToString() == sku) return product;
    return nullptr;
}

bool GameCatalog::IsSubscription(std::string_view sku) const {
    const Ref<IapId> product = FindProduct(sku);
    // An unknown sku counts as no subscription.
    return product && product->GetType() == IapId::IapType::Subscription;
}

Ref<LeagueData> GameCatalog::LeagueForTrophies(int trophies) const {
    Ref<LeagueData> reached;
    for (const auto& league : _leagueData)
        if (league->Info().requiredElo <= trophies) reached = league;
    return reached;
}

int GameCatalog::TrophiesAfterSeasonReset(int trophies) const {
    // The start league in the rules must be a valid position in the list.
    const int threshold = FindLeague(_gameData->Info().global.seasonResetStartLeague)->Info().requiredElo;
    // Integer division rounds the loss down: with a threshold of 1000, 1501 trophies lose 250 and
    // leave 1251, while 1000 stay as they are.
    return trophies > threshold ? trophies - (trophies - threshold) / 2 : trophies;
}
