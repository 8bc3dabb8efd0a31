/*
 * Checks weapons, characters and consumables one by one, then two things that depend on several
 * tables at once: whether the bots find enough items for their loadouts, and whether a newcomer
 * can pay for the first upgrades. Both of these measure items by the initial level of their
 * rarity, which comes from the game file. The filled balance is only read.
 */
#include "data/pack/Balance.h"

#include <algorithm>

namespace {

/// A bot carries one loadout, and one more for each such span of its respawn wait.
constexpr int RespawnSecondsPerBotLoadout = 10;

class ItemCheck : BalanceCheck {
public:
    ItemCheck(Engine::PackContext& context, const Balance& balance) : BalanceCheck(context, balance) {}

    void Weapons() const {
        // An entry has three parts: the record as read with ids, the source where reports point,
        // and the document of its definition.
        for (const auto& [weapon, source, definition] : _balance.weapons.Values()) {
            ExpectLeague(weapon.unlockedLeague, source);
            Expect(weapon.category != WeaponCategory::unknown, source, "a weapon needs a category");
            // Tiers index weaponsPower from 0, so with 5 ranges MaxTier may be 4 at most.
            Expect(weapon.InitialTier() >= 0 && weapon.MaxTier() < std::ssize(_balance.game.info.global.weaponsPower),
                   source, "weaponsPower has no range for this tier");
            Expect(weapon.skins.size() == definition["skins"].Size(), source, "its definition lists other skins");
            const WeaponParams& stats = weapon.tiers.at(0).baseParams;
            Expect(stats.fireRate > 0 && stats.reloadTime > 0 && stats.clipSize > 0 && stats.bulletsPerShot > 0, source,
                   "fireRate, reloadTime, clipSize and bulletsPerShot must be above 0");
            // The hit marker's ramp divides by their difference.
            Expect(stats.damage * stats.headShotMultiplier > stats.minimumDamage, source,
                   "a head shot must deal more than minimumDamage");
        }
    }

    void Characters() const {
        for (const auto& [hero, source, definition] : _balance.characters.Values()) {
            ExpectLeague(hero.unlockedLeague, source);
            const CharacterParams& stats = hero.baseParams;
            Expect(stats.hp > 0 && stats.moveSpeed > 0 && stats.moveAcceleration > 0 && stats.skillRange > 0, source,
                   "hp, moveSpeed, moveAcceleration and skillRange must be above 0");
        }
    }

    void Consumables() const {
        for (const auto& [consumable, source, definition] : _balance.consumables.Values()) {
            ExpectLeague(consumable.unlockedLeague, source);
            Expect(consumable.baseParams.duration > 0 && consumable.baseParams.spawnMaxAmount > 0, source,
                   "duration and spawnMaxAmount must be above 0");
        }
    }

    void Bots() const {
        const auto& [bots, source, definition] = _balance.bots;
        // The lists run in parallel, with row i of each belonging together. With 4 profiles, a
        // consumable that lists 3 chances is reported.
        const size_t rows = bots.profile.size();
        const Json& equipment = PlaceOf(source, "equipment");
        Expect(bots.behaviour.size() == rows && bots.equipment.size() == rows, source,
               "the bots' lists must be equally long");
        Expect(bots.RowForElo(0) == 0 &&
                   std::ranges::is_sorted(bots.equipment, {}, &BotInfo::EquipmentSettings::requiredElo),
               equipment, "requiredElo must begin at 0 and rise");
        for (const auto& [id, consumable] : _balance.consumables)
            Expect(bots.useConsumableChances.ValueOr(id).size() == rows, PlaceOf(source, "useConsumableChances"),
                   fmt::format("'{}' needs a chance for each bot", consumable.info.name));
        for (const auto& row : bots.equipment)
            Expect(CanEquipBot(row), equipment,
                   fmt::format("too few items are within the least levels at {} trophies", row.requiredElo));
    }

    /// The tutorial asks for an upgrade of the first weapon, then of the first character, and waits for ever otherwise.
    void Newcomer() const {
        const auto& [server, source, definition] = _balance.server;
        const Reward& start = server.newPlayer.reward;
        const bool fillsLoadout =
            !start.characters.empty() && start.weapons.size() >= 2 && start.consumables.size() >= 2;
        Expect(fillsLoadout, PlaceOf(source, "newPlayer"),
               "a new player needs a character, two weapons and two consumables");
        // Expect returns even when its condition is false, so this keeps the code below from
        // taking element 0 of an empty list.
        if (!fillsLoadout) return;
        const auto* weapon = _balance.weapons.Find(start.weapons[0].itemId);
        const auto* hero = _balance.characters.Find(start.characters[0].itemId);
        if (!weapon || !hero) return;

        const auto& weaponPrice = FirstPrice(weapon->info.tiers.at(0).partUpgrades, weapon->info.rarity);
        const auto& heroPrice = FirstPrice(hero->info.partUpgrades, hero->info.rarity);
        // Both upgrades draw on the same coins, so these go into one sum. Cards are counted by
        // item, because the weapon's cards cannot pay for the character.
        int coins = 0;
        OrderedMap<UniqueId, int> cards;
        for (const Reward& gift : TutorialGifts()) {
            coins += gift.Soft();
            for (const auto& stack : gift.weapons) cards.FindOrAdd(stack.itemId) += stack.quantity;
            for (const auto& stack : gift.characters) cards.FindOrAdd(stack.itemId) += stack.quantity;
        }
        // With prices of 100 and 250 coins, the gifts must hold 350. The lookups in `cards` find
        // both items, since the new player's reward is itself among the gifts.
        Expect(coins >= weaponPrice.SoftCurrency().Value() + heroPrice.SoftCurrency().Value() &&
                   cards.At(start.weapons[0].itemId) >= weaponPrice.ItemCurrency().Value() &&
                   cards.At(start.characters[0].itemId) >= heroPrice.ItemCurrency().Value(),
               PlaceOf(source, "fixedChests"), "the tutorial's chests do not pay for the upgrades that it asks for");
    }

private:
    void ExpectLeague(int league, const Json& source) const {
        Expect(league >= 0 && std::cmp_less(league, _balance.leagues.size()), PlaceOf(source, "unlockedLeague"),
               "there is no such league");
    }

    int InitialLevel(Rarity rarity) const { return _balance.game.info.rarity.ValueOr(rarity).initialLevel; }

    // The first upgrade leads to the level after the initial one, so an item whose rarity starts
    // at 3 is priced at level 4. The template serves the parts of weapons and of characters, and
    // both need a `master`.
    template <class Part, class Track>
    const Purchasing::BuyableInfo& FirstPrice(const OrderedMap<Part, Track>& tracks, Rarity rarity) const {
        return Require(tracks.At(Part::master).GetLevel(InitialLevel(rarity) + 1)).buyInfo;
    }

    // The starting reward comes first, then one chest for each step that has any. Only the first
    // of a step's possible chests counts, so the order in that list matters.
    std::vector<Reward> TutorialGifts() const {
        std::vector<Reward> gifts{_balance.server.info.newPlayer.reward};
        for (const auto& step : _balance.game.info.tutorial.steps)
            if (!step.possibleChests.empty())
                gifts.push_back(_balance.server.info.fixedChests.ValueOr(step.possibleChests[0]));
        return gifts;
    }

    bool CanEquipBot(const BotInfo::EquipmentSettings& row) const {
        // Without a league there is no respawn wait to read below.
        if (_balance.leagues.empty()) return true;
        // Only the first league's wait counts. The division rounds down: 9 seconds give 0 + 1 = 1
        // loadout, 25 give 2 + 1 = 3.
        const int loadouts =
            _balance.leagues.begin()->second.info.respawnCooldownSeconds / RespawnSecondsPerBotLoadout + 1;
        // An item counts if its rarity starts no higher than the row's least level. With a least
        // level of 3, a rarity that starts at 4 is out.
        const auto enough = [&](const auto& table, int leastLevel, auto fits) {
            return std::ranges::count_if(table.Values(), [&](const auto& item) {
                       return InitialLevel(item.info.rarity) <= leastLevel && fits(item);
                   }) >= loadouts;
        };
        const auto isPistol = [](const auto& weapon) { return weapon.info.category == WeaponCategory::pistol; };
        const auto isOffensive = [](const auto& consumable) { return consumable.definition["offensive"] == true; };
        // The five pools are counted apart, as a surplus in one cannot make up for a lack in
        // another. For 3 loadouts, ten pistols and two other weapons are too few.
        return enough(_balance.characters, row.characterLevelMin, [](const auto&) { return true; }) &&
               enough(_balance.weapons, row.weaponLevelMin, isPistol) &&
               enough(_balance.weapons, row.weaponLevelMin, std::not_fn(isPistol)) &&
               enough(_balance.consumables, row.consumableLevelMin, isOffensive) &&
               enough(_balance.consumables, row.consumableLevelMin, std::not_fn(isOffensive));
    }
};

} // namespace

// The checks share no results, so their order settles only the order of the reports. The balance
// must be complete by now, with the leagues and the game, bots and server files.
void CheckItems(Engine::PackContext& context, const Balance& balance) {
    const ItemCheck check(context, balance);
    check.Weapons();
    check.Characters();
    check.Consumables();
    check.Bots();
    check.Newcomer();
}
