/*
 * Checks the balance data the game ships with and the validation of its sources. The fixture tests
 * look at the catalog once it is loaded, including how it reacts to a file with entries missing.
 * The source tests read the content folders into memory, spoil one passage there and look for the
 * expected message in what ContentProblems returns, so the files on disk stay as they are.
 */
#include "data/Calibration.h"

#include "base/Files.h"
#include "base/Text.h"
#include "data/BotData.h"
#include "data/LeagueData.h"
#include "data/QuestData.h"
#include "data/ServerRules.h"
#include "data/SignedInPlayer.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponDataItem.h"

namespace {

using testing::HasSubstr;

struct ShippedBalance : PlayerTest {};

TEST_F(ShippedBalance, LoadsIntoTheRecordsOfEveryDefinition) {
    const GameCatalog& catalog = GameCatalog::Get();
    EXPECT_FALSE(WasLogged("not found for item"));
    EXPECT_EQ(catalog.Characters().size(), 9u);
    EXPECT_GE(catalog.Weapons().size(), 12u);

    std::set<ChestType> chestTypes;
    for (const auto& chest : catalog.ChestsData()) chestTypes.insert(chest->Info().type);
    // The set holds each type once, however many chests share it. Exactly one value of the
    // enumeration has no chest, hence the minus one; a new type without a chest fails here.
    EXPECT_EQ(chestTypes.size(), EnumValues<ChestType>().size() - 1);
    std::set<ConsumableData::ConsumableBotBehaviour> behaviours;
    for (const auto& consumable : catalog.Consumables().Values()) behaviours.insert(consumable->BotBehaviour());
    EXPECT_EQ(behaviours.size(), EnumValues<ConsumableData::ConsumableBotBehaviour>().size());

    EXPECT_EQ(catalog.FindCollectible(Id("weapon/carbine"))->Title(), "Tern Carbine");
    EXPECT_TRUE(catalog.Rewards().Contains(ServerRules::Load().videoPrize));
    EXPECT_FALSE(catalog.Quests().Contains(Id("waiting/quest")));
    EXPECT_EQ(catalog.GetBotData().Info().RowForElo(500), 2);
}

// Stored players refer to items by these ids. The value is that of Python's uuid.uuid5.
TEST(ContentKey, GivesLastingIds) {
    EXPECT_EQ(Id("weapon/carbine").ToString(), "707728db-5389-557c-aa91-9fc9bf9ae8c3");
    // The intro finds its rifle by this one.
    EXPECT_EQ(Id("weapon/scout-rifle").ToString(), "1bd1d68a-4a43-7498-694f-6d6402e88f23");
}

// Estimates the time to bring down a character with the health of hero/rockets. The first shot
// falls at shotDelay, so n shots need n - 1 intervals. For example, 1000 health at 90 damage takes
// 12 shots; at 5 shots a second that is 11 × 0.2 = 2.2 seconds plus the delay.
TEST_F(ShippedBalance, EveryWeaponWinsAnEvenDuelInAFewSeconds) {
    const auto health = static_cast<float>(Owned<CharacterDataItem>("hero/rockets")->CurrentAttributes().hp);
    for (const auto& weapon : player->Inventory().GetAllWeapons()) {
        const WeaponParams& stats = weapon->BaseAttributes();
        // A weapon with a damage radius counts as hitting twice per bullet, which halves the shots
        // needed.
        const float hitsPerBullet = stats.areaDamageRadius > 0 ? 2 : 1;
        const float shots = std::ceil(health / (stats.damage * hitsPerBullet));
        // With one round in the clip, a reload falls between any two shots and sets the pace
        // instead of the fire rate. For larger clips the estimate leaves reloads out.
        const float interval = stats.clipSize == 1 ? stats.reloadTime : 1 / stats.fireRate;
        EXPECT_THAT(stats.shotDelay + (shots - 1) * interval, testing::AllOf(testing::Ge(1.5f), testing::Le(3.f)))
            << weapon->Data()->Info().name;
    }
}

TEST_F(ShippedBalance, ADefinitionMissingFromAFileKeepsItsRecord) {
    const auto& weapons = *std::ranges::find(Calibration::Files(), "weapons", &Calibration::File::name);
    // An empty document names no weapon at all. Loading it logs the missing ids but must not clear
    // the records loaded earlier.
    weapons.Inject("{}");
    EXPECT_TRUE(WasLogged("id " + Id("weapon/smg").ToString() + " not found for item: WeaponInfo"));
    EXPECT_EQ(GameCatalog::Get().Weapons().At(Id("weapon/smg"))->Info().name, "smg");
}

struct Mistake {
    const char *file, *right, *wrong, *problem;
};

/// Without the rest of the content, so what these refer to is reported missing as well.
TestContent BalanceSources() {
    // Keys are paths relative to the content folder, such as calibration/game.yaml, the form in
    // which the tests look files up and the messages name them.
    TestContent files;
    const auto content = SourceFolder() / "content";
    for (const char* folder : {"calibration", "definitions"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(content / folder))
            if (entry.is_regular_file()) files[entry.path().lexically_relative(content)] = Files::Read(entry.path());
    return files;
}

TEST(CalibrationSources, MistakesAreRefusedWithTheirPlace) {
    const Mistake mistakes[] = {
        {"game", "level: {start: 0, step: 1}", "level: [0, 1, 3]", "level 2 is missing"},
        {"game", "dailyChest: chest/daily", "dailyChest: chest/dayly", "unknown id 'chest/dayly'"},
        {"game", "freeChest: chest/free", "freeChest: weapon/smg", "'weapon/smg' is not a chest"},
        {"game", "freeChest: chest/free", "freeChest: chest/gold", "this needs a chest of the type Free"},
        {"game", "secondsPerHard: 360", "secondsPerHard: 0", "secondsPerHard must be above 0"},
        {"leagues", "iron:\n  {league: 2,", "iron:\n  {league: 3,", "leagues are numbered in order"},
        {"packs", "productSku: gems.bag}", "productSku: gems.sack}", "no product has the id 'gems.sack'"},
        {"packs", "{isFree: true}, reward: {currency: {soft: 50}}", "{isFree: true}, reward: {currency: {hard: 5}}",
         "a secondary offer cannot show this reward"},
        {"upgrades", "master:\n    maxLevel: 9", "master:\n    maxLevel: 12", "the part has more levels than prices"},
    };
    for (const Mistake& mistake : mistakes) {
        // A fresh copy for each row keeps the mistakes apart, so one row cannot produce the
        // message another is waiting for.
        TestContent files = BalanceSources();
        const std::string name = fmt::format("calibration/{}.yaml", mistake.file);
        std::string& text = files.at(name);
        const size_t place = text.find(mistake.right);
        // The rows quote the shipped text, so a change of balance or layout there can make a
        // quotation vanish. This stops with the quotation that needs updating.
        ASSERT_NE(place, std::string::npos) << mistake.right;
        const auto line = std::ranges::count(text.substr(0, place), '\n') + 1;
        text.replace(place, std::strlen(mistake.right), mistake.wrong);
        EXPECT_THAT(ContentProblems(files), HasSubstr(fmt::format("{}:{}: {}", name, line, mistake.problem)));
    }
}

TEST(CalibrationSources, ATutorialThatCannotBePaidForIsRefused) {
    TestContent files = BalanceSources();
    std::string& upgrades = files.at("calibration/upgrades.yaml");
    // The first price in the list becomes 20 cards instead of 2, more than the tutorial gives the
    // player by then.
    upgrades = Text::Replace(upgrades, "&masterCards [2,", "&masterCards [20,");
    EXPECT_THAT(ContentProblems(files), HasSubstr("do not pay for the upgrades"));
}

} // namespace
