/*
 * Turns a match's trophies and rank into a row of the bot tables, and a row's equipment settings
 * into loadouts. The constructor settles the row, the ranks a bot may show and its identity. The
 * static generators need no instance: each builds a pool with one new item per admitted
 * definition, and GenerateBotLoadouts draws from three such pools until it has enough loadouts or
 * runs out of heroes or primary weapons. Taking an item removes it from its pool, which is what
 * keeps it out of a second loadout.
 */
#include "match/manager/MatchBotSettings.h"

#include "data/GameData.h"
#include "data/LeagueData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"

using namespace Engine;

namespace {

/// A bot has one more loadout for each of these in its league's respawn cooldown.
constexpr int CooldownSecondsPerLoadout = 10;

// Brings a rank into the range of the ranking sprites. With 10 sprites, 10 becomes 9 and -1
// becomes 0. The lower bound is applied last, so an empty list gives 0 and not -1.
int ClampRank(int rank) {
    return std::max(std::min(rank, static_cast<int>(GameCatalog::Get().GetGameData().RankingSprites().size()) - 1), 0);
}

template <class Part> PartLevels<Part> AllAtLevel(const std::vector<Part>& parts, int level) {
    PartLevels<Part> levels;
    for (const Part part : parts) levels.Set(part, level);
    return levels;
}

/// `levelsFor` draws the levels of one definition's parts.
template <class Data> auto MakePool(const GameCatalog::Table<Data>& definitions, int leastLevel,
                                    const auto& levelsFor) {
    std::vector<std::shared_ptr<typename Data::Item>> pool;
    for (const auto& [id, data] : definitions) {
        // The test uses the row's least level, not the level drawn later, so a definition is
        // admitted only if even the lowest draw reaches its initial level.
        if (leastLevel >= data->InitialLevel())
            pool.push_back(std::make_shared<typename Data::Item>(data, levelsFor(*data)));
    }
    return pool;
}

/// Removes a random item that qualifies from the pool; null when there is none.
template <class Item> std::shared_ptr<Item> Take(std::vector<std::shared_ptr<Item>>& pool, const auto& qualifies) {
    std::vector<std::shared_ptr<Item>> candidates;
    std::ranges::copy_if(pool, std::back_inserter(candidates), [&](const auto& item) { return qualifies(*item); });
    if (candidates.empty()) return nullptr;
    // The draw is made among the candidates, but the erasure is from the pool and compares
    // pointers, so exactly the drawn item goes. A caller's next Take cannot return it again.
    const std::shared_ptr<Item> taken = ExtensionMethods::RandomElement(candidates);
    std::erase(pool, taken);
    return taken;
}

// Takes the first league in catalogue order that the trophies reach, so the result relies on the
// leagues being listed from the highest requirement down. The division drops the remainder: a
// cooldown of 25 seconds gives 25 / 10 + 1 = 3 loadouts, and one below 10 seconds gives 1.
int LoadoutCount(int elo) {
    for (const Ref<LeagueData>& league : GameCatalog::Get().Leagues()) {
        if (league->Info().requiredElo <= elo)
            return league->Info().respawnCooldownSeconds / CooldownSecondsPerLoadout + 1;
    }
    throw Error(ErrorKind::Format, fmt::format("No league admits a bot of {} trophies", elo));
}

} // namespace

MatchBotSettings::MatchBotSettings(int matchElo, int rank, const std::vector<BotResponse>& bots)
    : _matchElo(matchElo), _matchRankMin(ClampRank(rank - 1)), _matchRankMax(ClampRank(rank + 1)) {
    const BotInfo& tables = GameCatalog::Get().GetBotData().Info();
    // The row by trophies is set first and stays in force when there are no bots or the first
    // bot's id is not in the tables. The id and true elo of that bot are kept in either case.
    _botIndex = tables.RowForElo(matchElo);
    if (bots.empty()) return;

    _botId = bots.front().botId;
    _botTrueElo = bots.front().trueElo;
    const auto known = std::ranges::find(tables.profile, _botId, &BotInfo::BotProfile::id);
    if (known != tables.profile.end()) _botIndex = static_cast<int>(known - tables.profile.begin());
}

// Each round takes a hero first, because the hero's synergy decides which primary weapon is looked
// for. The result can be shorter than the league's count, or empty, when a pool runs dry.
User::Loadouts MatchBotSettings::GenerateBotLoadouts(const EquipmentSettings& settings,
                                                     const std::vector<UniqueId>& teamHeroes) {
    auto weapons = GenerateProfileEquipment(settings);
    auto characters = GenerateProfileCharacters(settings);
    auto consumables = GenerateConsumables(settings);
    const auto isPistol = [](const WeaponDataItem& weapon) { return weapon.Category() == WeaponCategory::pistol; };
    const auto isOffensive = [](const ConsumableDataItem& consumable) { return consumable.Data()->Offensive(); };

    User::Loadouts loadouts;
    for (int left = LoadoutCount(settings.requiredElo); left > 0; --left) {
        const auto loadout = std::make_shared<User::Loadout>();
        // Only the first loadout avoids the team's heroes. If all that are left are on the team,
        // the next line takes any of them.
        if (loadouts.empty())
            loadout->character = Take(characters, [&](const CharacterDataItem& hero) {
                return std::ranges::find(teamHeroes, hero.GetUniqueId()) == teamHeroes.end();
            });
        if (!loadout->character) loadout->character = Take(characters, [](const CharacterDataItem&) { return true; });
        if (!loadout->character) break;

        const WeaponCategory synergy = loadout->character->Data()->Info().synergyCategory;
        auto primary = Take(weapons, [&](const WeaponDataItem& weapon) { return weapon.Category() == synergy; });
        // Pistols are left out of this second attempt to save them for the second slot. The first
        // attempt can still yield one if pistol is the hero's synergy category.
        if (!primary) primary = Take(weapons, std::not_fn(isPistol));
        // A hero without a primary weapon makes no loadout, so the one just taken is dropped and
        // generation ends with the loadouts already complete.
        if (!primary) break;

        // Unlike the hero and the primary weapon, the pistol and both consumables may be null
        // here; a pool without a match leaves its slot empty and the loadout still counts.
        loadout->weapons = {primary, Take(weapons, isPistol)};
        loadout->consumables = {Take(consumables, isOffensive), Take(consumables, std::not_fn(isOffensive))};
        loadouts.push_back(loadout);
    }
    return loadouts;
}

std::vector<std::shared_ptr<WeaponDataItem>>
MatchBotSettings::GenerateProfileEquipment(const EquipmentSettings& settings) {
    return MakePool(GameCatalog::Get().Weapons(), settings.weaponLevelMin, [&](const WeaponData& weapon) {
        return GenerateWeaponParts(weapon, settings.weaponLevelMin, settings.weaponLevelMax);
    });
}

PartLevels<WeaponPartIdentifier> MatchBotSettings::GenerateWeaponParts(const WeaponData& weapon, int minLevel,
                                                                       int maxLevel) {
    // The level is drawn once and then given to the whole weapon, so its parts never differ in
    // level.
    return AllAtLevel(weapon.GetSupportedParts(), Random::Range(minLevel, maxLevel));
}

std::vector<std::shared_ptr<CharacterDataItem>>
MatchBotSettings::GenerateProfileCharacters(const EquipmentSettings& settings) {
    return MakePool(GameCatalog::Get().Characters(), settings.characterLevelMin, [&](const CharacterData&) {
        using enum CharacterPartIdentifier;
        // The upper end of the integer range is excluded, hence the + 1: for levels 3 to 5 it
        // draws from Range(3, 6), which gives 3, 4 or 5.
        return AllAtLevel(std::vector{passive, hp, ultimate, master},
                          Random::Range(settings.characterLevelMin, settings.characterLevelMax + 1));
    });
}

std::vector<std::shared_ptr<ConsumableDataItem>>
MatchBotSettings::GenerateConsumables(const EquipmentSettings& settings) {
    return MakePool(GameCatalog::Get().Consumables(), settings.consumableLevelMin, [&](const ConsumableData&) {
        return AllAtLevel(std::vector{ConsumablePartIdentifier::master},
                          Random::Range(settings.consumableLevelMin, settings.consumableLevelMax + 1));
    });
}
