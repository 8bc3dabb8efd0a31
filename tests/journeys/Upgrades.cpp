#include "support/DrivenGame.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

namespace {

/// What the game server holds of the player's wallet and level.
struct Wallet {
    int soft = 0, hard = 0, level = 0, xp = 0;
    bool operator==(const Wallet&) const = default;
};

Wallet ReadWallet(const TestBackend& backend) {
    const std::string text = backend.Admin("wallet all");
    const auto read = [&](const std::string& key) {
        return std::stoi(text.substr(text.find(key + " ") + key.size() + 1));
    };
    return {read("soft"), read("hard"), read("level"), read("xp")};
}

/// Through the menu bar.
void GoTo(DrivenGame& game, const std::string& button, const std::string& state) {
    game.Click("/MenuBar > " + button);
    game.WaitForValue("AppStateManager.CurrentState", state);
    CloseOffers(game);
}

} // namespace

TEST(Journey, Upgrades) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    // Two cards for each first level; for the carbine also three for its muzzle and five for its second level.
    ReachHome(game, backend, {"weapon/carbine 9", "consumable/grenade 1", "hero/rockets 1", "soft 200"});
    const Wallet start = ReadWallet(backend);

    // A weapon: its cards and coins go, its power rises, and the player's first level pays its reward.
    GoTo(game, "ARMOURY", "Weapons");
    game.WaitFor("/Armoury/Content/Upgrade/Buy");
    game.Play(0.5);
    const std::string power = "/Armoury/Content/Side/Info/Power/Value";
    const int powerBefore = std::stoi(game.TextOf(power));
    game.Screenshot("armoury");
    BuyUpgrade(game, "/Armoury/Content/Upgrade/Buy", "WeaponUpgrades", "Weapons", "weapon-upgraded");
    const int powerAfter = std::stoi(game.TextOf(power));
    EXPECT_GT(powerAfter, powerBefore);
    EXPECT_EQ(game.TextOf("/List/ItemRow[0]/Card/Cards/Amount"), "8/5");
    // Back from the presentation, the next level, which the cards and coins left cover, can be bought at once.
    EXPECT_TRUE(game.CanClick("/Armoury/Content/Upgrade/Buy"));
    const Wallet afterMaster = ReadWallet(backend);
    EXPECT_EQ(afterMaster.level, start.level + 1);
    EXPECT_EQ(afterMaster.soft, start.soft - 40 + 50) << "the upgrade's price, then the level's reward";
    EXPECT_EQ(afterMaster.hard, start.hard + 5);

    // One of its parts, from the parts list.
    game.Click("/ViewTabs > PARTS");
    game.Click("/Parts/Rows > Muzzle");
    game.WaitFor("/Parts/Buy/Buy");
    game.Screenshot("parts");
    game.Click("/Parts/Buy/Buy");
    // The new part's statistics count up over the armoury; a tap hurries them, the next one comes back.
    game.WaitForValue("AppStateManager.CurrentState", "WeaponUpgrades");
    game.WaitFor("/PartLevelUp/Cards");
    game.Play(0.6);
    game.Screenshot("part-cards");
    game.WaitFor("/PartLevelUp/Values");
    game.Play(0.8);
    game.Screenshot("part-values");
    const std::vector<std::string> stats = game.Texts("/PartLevelUp/Values");
    EXPECT_FALSE(stats.empty()) << "a muzzle changes at least one statistic";
    game.Click("/PartLevelUp/Dim");
    game.WaitFor("/PartLevelUp > Click to continue");
    game.Screenshot("part-level-up");
    game.Click("/PartLevelUp/Dim");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");
    game.WaitUntilGone("/PartLevelUp/Dim");
    game.WaitUntil("the muzzle is paid for", [&] { return ReadWallet(backend).soft == afterMaster.soft - 150; });
    EXPECT_EQ(game.TextOf("/List/ItemRow[0]/Card/Cards/Amount"), "5/5");
    const Wallet afterWeapon = ReadWallet(backend);
    EXPECT_EQ(afterWeapon.level, afterMaster.level) << "a part's experience stays below the next level";
    game.Click("/ViewTabs > STATS");

    // A power-up: no experience, so no second reward.
    game.Click("/Tabs > SPECIAL");
    game.WaitForValue("InventoryScreen.SelectedCategory", "special");
    game.WaitFor("/Armoury/Content/Upgrade/Buy");
    BuyUpgrade(game, "/Armoury/Content/Upgrade/Buy", "WeaponUpgrades", "Weapons", "power-up-upgraded");
    const Wallet afterPowerUp = ReadWallet(backend);
    EXPECT_EQ(afterPowerUp.soft, afterWeapon.soft - 40);
    EXPECT_EQ(afterPowerUp.hard, afterWeapon.hard);
    EXPECT_EQ(afterPowerUp.level, afterWeapon.level);
    // Its next level wants cards that it has not got: the panel says how many.
    game.Click("/Armoury/Content/CantUpgrade/Buy");
    game.WaitFor("5 more cards needed");
    game.Screenshot("cards-missing");

    // A hero.
    GoTo(game, "HEROES", "Characters");
    game.WaitFor("/Heroes/Content/Upgrade/Buy");
    game.Play(0.5);
    game.Screenshot("heroes");
    BuyUpgrade(game, "/Heroes/Content/Upgrade/Buy", "CharacterUpgrades", "Characters", "hero-upgraded");
    const Wallet afterHero = ReadWallet(backend);
    EXPECT_EQ(afterHero.soft, afterPowerUp.soft - 40);
    EXPECT_EQ(afterHero.level, afterWeapon.level);

    // The carbine's next level wants more coins than are left: the store offers coins, and nothing else happens.
    GoTo(game, "ARMOURY", "Weapons");
    game.Click("/Tabs > AUTOMATIC");
    game.WaitFor("/Armoury/Content/Upgrade/Buy");
    game.Click("/Armoury/Content/Upgrade/Buy");
    game.WaitFor("Not enough coins");
    game.Locate("/CurrencyPopup/Window/Top/Close");
    game.Screenshot("coins-short");
    game.Click("/CurrencyPopup/Window/Top/Close");
    game.WaitUntilGone("/CurrencyPopup/Window");
    EXPECT_EQ(game.Read<std::string>("AppStateManager.CurrentState"), "Weapons");
    EXPECT_EQ(ReadWallet(backend), afterHero);
    EXPECT_EQ(game.TextOf("/List/ItemRow[0]/Card/Cards/Amount"), "5/5");

    // The silencer is for VIPs: trying it offers the subscription. The skins have a screen of their own.
    EXPECT_EQ(game.TextOf("/Armoury/Content/Silencer/Text"), "SILENCER");
    game.Click("/Armoury/Content/Silencer");
    game.Locate("/SubscriptionPopUp/Window/Top/Close", 5);
    game.Screenshot("silencer-offer");
    game.Click("/SubscriptionPopUp/Window/Top/Close");
    game.WaitUntilGone("/SubscriptionPopUp/Window");
    game.Click("/Side/Info/Skins");
    game.WaitForValue("AppStateManager.CurrentState", "WeaponSkins");
    game.Click("/TopBar/Content/Buttons/Back");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");

    // Client and server agree: a new login shows the same.
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    EXPECT_EQ(ReadWallet(backend), afterHero);
    GoTo(game, "ARMOURY", "Weapons");
    game.WaitFor("/Armoury/Content/Upgrade/Buy");
    EXPECT_EQ(game.TextOf("/List/ItemRow[0]/Card/Cards/Amount"), "5/5");
    EXPECT_EQ(std::stoi(game.TextOf(power)), powerAfter);
    // The longest barrel ends before the statistics.
    game.Click("/Tabs > SNIPER");
    game.Play(0.5);
    game.Screenshot("armoury-sniper");
    game.Resize(2340, 1080);
    game.Play(0.5);
    game.Screenshot("armoury-wide");
    GoTo(game, "HEROES", "Characters");
    game.Play(0.5);
    game.Screenshot("heroes-wide");
}

// A hero's upgrade shows the new level at once, on the hero's panel and its card, without a restart.
TEST(Journey, HeroUpgradeShowsTheNewLevel) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend, {"hero/rockets 3", "soft 200"});
    GoTo(game, "HEROES", "Characters");
    game.WaitFor("/Heroes/Content/Upgrade/Buy");
    // The heroes not found yet say where they are found.
    EXPECT_TRUE(game.Shows("STILL TO FIND, IN CRATES AND IN THE STORE"));
    const std::string level = "/Heroes/Content/Side/Info/Level/Number";
    const int before = std::stoi(game.TextOf(level));
    BuyUpgrade(game, "/Heroes/Content/Upgrade/Buy", "CharacterUpgrades", "Characters", "hero-upgraded");
    game.Play(1);
    game.Screenshot("after");
    EXPECT_EQ(std::stoi(game.TextOf(level)), before + 1);
}
