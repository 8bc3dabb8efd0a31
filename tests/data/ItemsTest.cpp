/*
 * Checks how items work out their stats, levels, power and price limits, and how the inventory
 * tracks ownership. Several tests use SmallWeapon, a table small enough to add up by hand, then
 * set levels through the constructor, an upgrade or an update and read the attributes that follow.
 * Further tests cover skins, the order of inventory events, currency conversion and reward tables.
 */
#include "base/JsonMapping.h"
#include "data/SignedInPlayer.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/CurrencyConversionData.h"
#include "data/items/WeaponDataItem.h"
#include "data/rewards/RewardsData.h"

namespace {

using WeaponPartId = WeaponPartIdentifier;

struct Items : PlayerTest {
    /// A rare automatic weapon with two tiers, whose muzzle adds 1, 2 and 4 damage.
    static Ref<WeaponData> SmallWeapon() {
        // Both tiers share these parts, so damage differs between them by the base value alone: 10
        // against 50.
        const std::string parts = R"("partUpgrades": {
            "muzzle": {"levels": [{"level": 0}, {"level": 1, "weaponParams": {"damage": 1}},
                                  {"level": 2, "weaponParams": {"damage": 2}}, {"level": 3, "weaponParams": {"damage": 4, "clipSize": 5}}]},
            "master": {"levels": [{"level": 0}, {"level": 1}, {"level": 2}, {"level": 3}]}})";
        // This is the catalog's own record of the carbine, and ReceiveData rewrites it in place
        // rather than making a separate weapon.
        const Ref<WeaponData> weapon = GameCatalog::Get().Weapons().At(Id("weapon/carbine"));
        weapon->ReceiveData(FromJson<WeaponInfo>(Json::Parse(R"({"rarity": "rare", "category": "automatic", "tiers": [
            {"tier": 0, "baseParams": {"damage": 10, "clipSize": 20}, )" +
                                                             parts + R"(},
            {"tier": 1, "baseParams": {"damage": 50}, )" + parts +
                                                             "}]}")));
        return weapon;
    }
};

TEST_F(Items, StatsAddEveryStepUpToTheLevelOfEachPart) {
    const Ref<WeaponData> weapon = SmallWeapon();
    // Steps add up instead of replacing each other: level 2 gives 10 + 1 + 2 = 13. Level 9 is held
    // at the top level 3, 10 + 1 + 2 + 4 = 17. The grip is not in the table and adds nothing.
    for (const auto [level, damage] : {std::pair{0, 10.f}, {2, 13.f}, {9, 17.f}})
        EXPECT_EQ(weapon->ComputeWeaponParams({{WeaponPartId::muzzle, level}, {WeaponPartId::grip, 3}}, 0).damage,
                  damage);
    // A tier beyond the table falls back to the last one, whose base damage is 50.
    EXPECT_EQ(weapon->ComputeWeaponParams({}, 7).damage, 50);

    WeaponDataItem item(weapon);
    EXPECT_EQ(item.CurrentAttributes().damage, 10);
    item.UpgradePart(WeaponPartId::muzzle);
    EXPECT_EQ(item.CurrentAttributes().damage, 11);
    // The simulation adds the second step, 10 + 1 + 2, and leaves the item itself at 11.
    EXPECT_EQ(item.SimulateAttributesAfterNextUpgrade(WeaponPartId::muzzle).damage, 13);
    EXPECT_EQ((item.MaxedAttributes() - item.BaseAttributes()).clipSize, 5);
}

TEST_F(Items, ServerLevelsAreHeldBetweenTheRaritysInitialLevelAndTheMaximum) {
    const Ref<WeaponData> weapon = SmallWeapon();
    // Without any levels given, a rare weapon starts at master level 1 rather than 0.
    EXPECT_EQ(WeaponDataItem(weapon).GetCurrentLevel(), 1);
    // Levels above the table are cut to 3. The grip, a part this weapon lacks, is dropped, so
    // asking for its level throws, whereas CanUpgrade answers false for an unknown part.
    const WeaponDataItem item(weapon, {{WeaponPartId::master, 15}, {WeaponPartId::muzzle, 7}, {WeaponPartId::grip, 2}});
    EXPECT_EQ(item.GetCurrentLevel(), 3);
    EXPECT_EQ(item.GetCurrentLevel(WeaponPartId::muzzle), 3);
    EXPECT_EQ(item.GetNextUpgrade(), nullptr);
    EXPECT_THROW(item.GetCurrentLevel(WeaponPartId::grip), Error);
    EXPECT_FALSE(item.CanUpgrade(WeaponPartId::unknown));

    const auto hero = Owned<CharacterDataItem>("hero/rockets");
    hero->SetCurrentLevel(CharacterPartIdentifier::hp, 99);
    EXPECT_EQ(hero->GetCurrentLevel(CharacterPartIdentifier::hp), hero->GetMaxLevel(CharacterPartIdentifier::hp));
}

// The master level is kept beside the table of levels, which every way of setting a level must keep in step.
TEST_F(Items, TheMasterLevelFollowsEveryChangeOfTheLevels) {
    WeaponDataItem item(SmallWeapon());
    item.SetCurrentLevel(WeaponPartId::master, 2);
    EXPECT_EQ(item.GetCurrentLevel(), 2);
    item.UpgradePart(WeaponPartId::master);
    EXPECT_EQ(item.GetCurrentLevel(), 3);
    // An update replaces the whole table instead of merging into it. It does not mention the
    // master part, so the 3 reached before must not linger.
    item.Update({{WeaponPartId::muzzle, 1}});
    EXPECT_EQ(item.GetCurrentLevel(), 1) << "taken from the server, at the rarity's initial level";
    item.Update({{WeaponPartId::master, 2}});
    EXPECT_EQ(item.GetCurrentLevel(), 2);
}

TEST_F(Items, PrestigeNeedsTheTopLevelAndStartsTheNextTierAfresh) {
    WeaponDataItem item(SmallWeapon(), {{WeaponPartId::muzzle, 2}});
    // At master level 1 the call changes nothing and does not throw. The top level 3 is required
    // first.
    item.UpgradePrestige();
    EXPECT_EQ(item.CurrentPrestige(), 0);
    item.SetCurrentLevel(WeaponPartId::master, 3);
    item.UpgradePrestige();
    EXPECT_EQ(item.GetCurrentLevel(), 1);
    // The muzzle level from the first tier is gone too; had it been kept, the damage would be 53.
    EXPECT_EQ(item.CurrentAttributes().damage, 50);
}

TEST_F(Items, PowerFollowsTheTiersRange) {
    ChangeRules([](GameInfo& rules) { rules.global.weaponsPower = {{100, 400}, {300, 700}}; });
    const auto& weapons = GameCatalog::Get().Weapons();
    const Ref<WeaponData> rifle = weapons.At(Id("weapon/smg"));
    // Both weapons have taken the same 3 of 10 steps in tier 0, yet the pistol reaches seven
    // tenths of this value: 50667 × 0.7 is 35467 when rounded.
    EXPECT_EQ(rifle->CalculatePower(0, 3, 10), 50667);
    EXPECT_EQ(weapons.At(Id("weapon/pistol"))->CalculatePower(0, 3, 10), 35467);
    // A maximum of zero steps must give zero power and not divide by it. On the next line, 12
    // steps out of 10 count as 10.
    EXPECT_EQ(rifle->CalculatePower(0, 0, 0), 0);
    EXPECT_EQ(rifle->CalculatePower(0, 12, 10), rifle->CalculatePower(0, 10, 10));

    // The ranges 100 to 400 and 300 to 700 overlap, and their ends belong to them, so 400 fits
    // both tiers.
    EXPECT_THAT(WeaponData::PossibleTiers(400), testing::ElementsAre(0, 1));
    EXPECT_EQ(SmallWeapon()->CalculateUpgradeCount(0, 0, 250), 3);
    EXPECT_EQ(WeaponDataItem(SmallWeapon()).GetPowerDeltaFromPartUpgrade(WeaponPartId::muzzle), 39999);
    rifle->TestPower();
    EXPECT_TRUE(WasLogged("weaponTier: 1"));
}

TEST_F(Items, TheReachableLevelIsBoundByCardsAndByCoins) {
    const auto hero = Owned<CharacterDataItem>("hero/rockets");
    const auto& steps = hero->Data()->Info().partUpgrades.At(CharacterPartIdentifier::master).levels;
    // Entry 0 is the starting level, so the first two upgrades are entries 1 and 2. Both must have
    // a price, as the costs are optional values.
    const int cards = *steps[1]->buyInfo.itemCurrencyCost + *steps[2]->buyInfo.itemCurrencyCost;
    const int coins = *steps[1]->buyInfo.softCurrencyCost + *steps[2]->buyInfo.softCurrencyCost;
    // The exact price of two upgrades reaches level 2. One card or one coin less reaches 1, and
    // without coins the cards are of no use.
    for (const auto [heldCards, heldCoins, level] :
         {std::array{cards, coins, 2}, {cards - 1, coins, 1}, {cards, coins - 1, 1}, {cards, 0, 0}}) {
        hero->SetAmount(heldCards);
        player->SetTotalCurrency(heldCoins, 0);
        EXPECT_EQ(hero->MaxReachableLevelWithSoftAndItems(), level);
        EXPECT_EQ(hero->CanUpgradeWithItemsAndSoft(), level > 0);
    }
}

TEST_F(Items, AnUnknownSkinLeavesTheSelectionAsItWas) {
    const UniqueId tiger = Id("skin/carbine-tiger");
    // The tiger skin starts out both owned and selected.
    WeaponDataItem item(GameCatalog::Get().Weapons().At(Id("weapon/carbine")), {}, 0, {{tiger, true}});
    int changes = 0;
    item.ItemSkinChanged.Add([&] { ++changes; });

    // The skin belongs to the pistol. The refusal must come before the selection is touched and
    // before the event is raised.
    EXPECT_THROW(item.EquipSkin(Id("skin/pistol-coral")), Error);
    EXPECT_EQ(item.SelectedSkin()->data->Title(), "NEON TIGER");
    EXPECT_EQ(changes, 0);

    // The empty id takes the skin off. The weapon still owns it, and listeners hear of the change.
    item.EquipSkin(UniqueId::Empty);
    EXPECT_EQ(item.SelectedSkin(), nullptr);
    EXPECT_TRUE(item.IsSkinOwned(tiger));
    EXPECT_EQ(changes, 1);
}

TEST_F(Items, TheFirstCardsUnlockAnItemAndOneWeaponOfACategoryIsEquipped) {
    User::PlayerInventory& inventory = player->Inventory();
    std::vector<std::string> heard;
    inventory.ItemAmountChanged.Add([&] { heard.emplace_back("amount"); });
    inventory.ItemOwnedChanged.Add([&] { heard.emplace_back("owned"); });
    inventory.ItemIsNewChanged.Add([&] { heard.emplace_back("new"); });
    const auto smg = Owned<WeaponDataItem>("weapon/smg");

    // The first cards raise all three events, in the order amount, owned, new. The next five raise
    // the amount alone and end the first-time state.
    EXPECT_TRUE(inventory.Add(smg->GetUniqueId(), 5));
    EXPECT_TRUE(smg->IsNewAndFirstTime());
    EXPECT_TRUE(inventory.Add(smg->GetUniqueId(), 5));
    EXPECT_FALSE(smg->IsNewAndFirstTime());
    // Adding nothing and removing 11 of the 10 held are both refused as a whole: they return false
    // and raise no event.
    EXPECT_FALSE(inventory.Add(smg->GetUniqueId(), 0));
    EXPECT_FALSE(inventory.Remove(smg->GetUniqueId(), 11));
    EXPECT_THAT(heard, testing::ElementsAre("amount", "owned", "new", "amount"));

    // Equipping the smg last pushes out the carbine of the same category, while the pistol in
    // another category stays.
    for (const char* key : {"weapon/carbine", "weapon/pistol", "weapon/smg"})
        Owned<WeaponDataItem>(key)->SetEquipped(true);
    EXPECT_THAT(inventory.EquippedWeapons(), testing::ElementsAre(smg, Owned<WeaponDataItem>("weapon/pistol")));
    EXPECT_THROW(Owned<ConsumableDataItem>("weapon/smg"), Error);
}

TEST(ItemDefinitions, ConvertCurrenciesAndCountTheirOwnAmounts) {
    CurrencyConversionData rates;
    ReadJson(Json::Parse(R"({"conversionCurve": [[0, 0], [100, 10], [200, 30]]})"), rates);
    // Between (100, 10) and (200, 30) each unit is worth 0.2, so 125 gives 10 + 25 × 0.2 = 15.
    // Past the last point the same slope goes on: 300 gives 30 + 20 = 50.
    EXPECT_EQ(rates.Convert(125), 15);
    EXPECT_EQ(rates.Convert(300), 50);
    EXPECT_EQ(rates.ConvertReverse(20), 150);
    EXPECT_THROW(rates.Convert(0), Error);

    CurrencyItemData coins;
    // 100 × 0.995 is 99.5, and the half coin is lost: together with the other 100 the total is
    // 199.
    const RewardsData::Info table({{coins, 100}});
    (table * 0.995f + table).Apply();
    EXPECT_EQ(coins.Amount(), 199);
    // Adding the largest quantity to the 199 coins held goes over the limit by just those 199.
    EXPECT_EQ(coins.Excess(ItemData::MaxQuantity), 199);
    coins.SetAmount(-5);
    EXPECT_EQ(coins.Amount(), 0);
    // A currency counts as owned even at zero, unlike an item that its first cards unlock.
    EXPECT_TRUE(coins.Owned());
}

} // namespace
