#include "base/DateTime.h"
#include "base/JsonMapping.h"
#include "base/Text.h"
#include "data/ContentKey.h"
#include "support/DrivenGame.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

/// What a new login would read back of the one player's wallet.
int Balance(const TestBackend& backend, const std::string& currency) {
    const std::string wallet = backend.Admin("wallet all");
    return std::stoi(wallet.substr(wallet.find(currency + " ") + currency.size() + 1));
}

int Gems(const TestBackend& backend) {
    return Balance(backend, "hard");
}

/// From the home screen to the armoury, at its automatic weapons.
void OpenAutomaticWeapons(DrivenGame& game) {
    CloseOffers(game);
    game.Click("/MenuBar > ARMOURY");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");
    CloseOffers(game);
    game.Click("/Tabs > AUTOMATIC");
}

/// From the home screen, through the carbine in the armoury, to its looks.
void OpenCarbineSkins(DrivenGame& game) {
    OpenAutomaticWeapons(game);
    const std::string carbine = ContentKey::IdOf("weapon/carbine").ToString();
    game.Click("/List/Card[CharacterListItem.ItemId=" + carbine + "]");
    game.WaitForValue("InventoryScreen.InstantiatedItemId", carbine);
    game.Click("/Side/Info/Skins");
    game.WaitForValue("AppStateManager.CurrentState", "WeaponSkins");
}

/// A player without VIP who turns the silencer on is offered VIP.
void OfferVipFromTheSilencer(DrivenGame& game) {
    OpenAutomaticWeapons(game);
    game.Click("/Armoury/Content/Silencer");
}

} // namespace

TEST(Journey, Store) {
    const QuickMatches quick(1, 30);
    TestBackend backend(1);
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend);
    game.Click("/TopBar/Content/Balances/Gems");
    game.WaitFor("/PackScreen/Content");
    game.Play(0.5);
    game.Screenshot("store");
    game.ScreenshotOnAPhone("store-wide");

    // Too few gems for the largest chest: the store proposes gems instead.
    game.ScrollTo("/PackScreen/Content/Scroll", "MYTHIC CRATE");
    game.Screenshot("chests");
    EXPECT_LT(Gems(backend), 800);
    game.Click("MYTHIC CRATE");
    game.Click("/BoxInfoPopup/Window/Buttons/Confirm");
    game.WaitFor("/CurrencyPopup");
    game.Play(0.5);
    game.Screenshot("too-few-gems");

    // The smallest gem pack that covers the shortfall is proposed first. The device's store asks; cancel once.
    const int before = Gems(backend);
    game.Click("/CurrencyPopup/Window/Body/Packs/Minimum");
    game.WaitFor("TEST PURCHASE");
    game.Screenshot("test-purchase");
    game.Click("CANCEL");
    game.WaitFor("PURCHASE FAILED");
    game.Click("OK");
    EXPECT_EQ(Gems(backend), before);
    game.Click("/CurrencyPopup/Window/Body/Packs/Minimum");
    game.Click("PAY");
    game.WaitUntil("the gems to arrive", [&] { return Gems(backend) == before + 1200; });
    game.Play(1);
    game.Screenshot("gems-bought");
    game.Click("/CurrencyPopup/Window/Top/Close");
    game.WaitUntilGone("/CurrencyPopup");

    // Now the chest can be bought; it waits among the pending chests and the chest screen opens it.
    game.Click("MYTHIC CRATE");
    game.Click("/BoxInfoPopup/Window/Buttons/Confirm");
    game.WaitForValue("AppStateManager.CurrentState", "Chest");
    EXPECT_EQ(Gems(backend), before + 1200 - 800);
    game.Screenshot("chest");
    TapThroughTheCards(game, "bought-chest");
    game.WaitForValue("AppStateManager.CurrentState", "Packs");
    EXPECT_EQ(backend.Admin("wallet all").find("pending 1"), std::string::npos) << "the chest was opened";

    // A skin for the carbine, bought with gems and equipped at once.
    game.Click("/TopBar/Back");
    WaitForHome(game);
    OpenCarbineSkins(game);
    game.WaitFor("NEON TIGER");
    game.Play(0.5);
    game.Screenshot("skins");
    game.ScreenshotOnAPhone("skins-wide");
    game.Click("NEON TIGER");
    game.WaitFor("/WeaponSkinsScreen/Content/Stage/Actions/Buy");
    game.Screenshot("skin-for-sale");
    game.Click("/WeaponSkinsScreen/Content/Stage/Actions/Buy");
    game.WaitFor("/WeaponSkinsScreen/Content/Stage/Actions/Equipped");
    EXPECT_EQ(Gems(backend), before + 1200 - 800 - 120);
    game.Screenshot("skin-equipped");

    // What a new login reads back.
    const std::string tiger = ContentKey::IdOf("skin/carbine-tiger").ToString();
    game.WaitUntil("the server to equip the skin",
                   [&] { return backend.Admin("wallet all").find("skin " + tiger) != std::string::npos; });
    game.Restart();
    WaitForHome(game);
    OpenCarbineSkins(game);
    game.WaitFor("/WeaponSkinsScreen/Content/Stage/Actions/Equipped");
    EXPECT_EQ(game.TextOf("/WeaponSkinsScreen/Content/Stage/SkinName"), "NEON TIGER");

    // In a match the player holds the carbine in its new look.
    game.Click("/TopBar/Back");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");
    game.Click("/TopBar/Back");
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.SetRealTime(true);
    BattleFromHome(game);
    Deploy(game);
    game.Play(1);
    // The first-person arms hold the local player's weapon; its model is the skin's.
    EXPECT_THAT(game.Read<std::string>("/WeaponRight/WeaponRight:MeshRenderer.mesh"), HasSubstr("tiger"));
    game.Screenshot("skin-in-match");

    // No purchase or equipment was refused, which would have forced a new login.
    for (const char* route : {"Route: metagame.packHandler", "Route: metagame.itemHandler", "TryReconnect"})
        EXPECT_FALSE(game.Logged(route)) << route;
}

TEST(Journey, Vip) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend);
    OfferVipFromTheSilencer(game);
    game.WaitFor("TRY VIP FOR A WEEK");
    game.Play(3.5); // the close button comes in late
    game.Screenshot("periods");
    game.Click("/SubscriptionPopUp/Window/Buttons/Subscribe");
    game.Click("PAY");
    // The first week brings a chest, which goes straight to be opened.
    game.WaitForValue("AppStateManager.CurrentState", "Chest");
    const std::string wallet = backend.Admin("wallet all");
    EXPECT_NE(wallet.find("pending 1"), std::string::npos) << wallet;
    const auto vipEnd = DateTime::TryParseIso(Text::Split(wallet.substr(wallet.find("vip-until ") + 10), ' ').at(0));
    ASSERT_TRUE(vipEnd);
    EXPECT_GT(*vipEnd, Clock::UtcNow().AddDays(7));
    game.Screenshot("subscribed");
    TapThroughTheCards(game, "vip-chest");
    // Back in the armoury, a member's weapons have the silencer on.
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");
    CloseOffers(game);
    game.Click("/Tabs > AUTOMATIC");
    game.WaitFor("/Armoury/Content/Silencer > SILENCER ON");
    game.Screenshot("silencer-on");

    // A member queues a second chest behind the one that is unlocking; it starts when the first is done.
    game.Quit();
    backend.Admin("grant all chest/steel 2");
    game.Restart();
    WaitForHome(game);
    game.WaitForValue("/Slot1:BoxSlot.Look", "Idle");
    game.Click("/Slot0");
    game.Click("Start unlock");
    game.WaitForValue("/Slot0:BoxSlot.Look", "Unlocking");
    game.Click("/Slot1");
    game.WaitFor("Queue it");
    game.Play(0.5);
    game.Screenshot("queue-chest");
    game.Click("Queue it");
    game.WaitForValue("/Slot1:BoxSlot.Look", "Queued");
    game.Play(0.5);
    game.Screenshot("queued");
    game.Restart();
    WaitForHome(game);
    EXPECT_EQ(game.Read<std::string>("/Slot1:BoxSlot.Look"), "Queued") << "the server keeps the queue";

    // A member has a quest of their own besides the others.
    game.Click("/Quests");
    game.WaitForValue("QuestPopup.SlotCount", 2);
    game.Play(0.5);
    game.Screenshot("vip-quest");
    EXPECT_TRUE(game.Shows("TOP TABLE")) << "the members' quest";
    game.Click("/QuestPopup/Close");
    game.Quit();
    backend.Admin("quests-done all");
    game.Restart();
    WaitForHome(game);
    const int coins = Balance(backend, "soft"), gems = Gems(backend);
    game.Click("/Quests");
    game.WaitForValue("QuestPopup.SlotCount", 2);
    game.Play(0.5);
    game.Screenshot("quests-done");
    // The everyday quest first; then the members' one is the only reward left to claim.
    ASSERT_EQ(game.Count("/QuestRow > Claim"), 2);
    game.Click("/QuestRow > Claim");
    game.WaitUntil("the first reward", [&] { return Balance(backend, "soft") == coins + 60; });
    game.WaitUntil("one claim left", [&] { return game.Count("/QuestRow > Claim") == 1; });
    game.ScrollTo("/QuestPopup/Window/Body/Lists/List", "/QuestRow > Claim");
    game.Play(0.5);
    game.Screenshot("vip-quest-done");
    game.Click("/QuestRow > Claim");
    game.WaitUntil("the members' reward", [&] { return Gems(backend) == gems + 5; });
    EXPECT_EQ(Balance(backend, "soft"), coins + 60 + 150);
    game.Play(1);
    game.Screenshot("vip-quest-claimed");
    game.Click("/QuestPopup/Close");

    // When the clock passes the end, VIP is over; the popup then offers a former member the week first.
    constexpr int EightDaysLater = 8 * 86400 + 3600;
    backend.Admin("clock " + std::to_string(EightDaysLater));
    EXPECT_LT(*vipEnd, Clock::UtcNow().AddSeconds(EightDaysLater));
    game.Restart();
    WaitForHome(game);
    OfferVipFromTheSilencer(game);
    game.WaitFor("A WEEK OF VIP");
    game.Play(0.5);
    game.Screenshot("former-member");
}

TEST(Journey, Offers) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend);

    // The main and secondary offers are in the store; the first daily deal is a gift.
    game.Click("STORE");
    game.WaitFor("DAILY DEALS");
    const std::string mainOffer = game.TextOf("/PackScreen/Content/Scroll/Viewport/Content/MainOffer/Title");
    const int coins = Balance(backend, "soft");
    game.Click("DAILY GIFT");
    game.WaitFor("/PackScreen/Content/Scroll/Viewport/Content/Daily/Rows/SecondaryOffer/SoldOut");
    game.WaitUntil("the gift's coins", [&] { return Balance(backend, "soft") == coins + 50; });
    game.Screenshot("gift-taken");

    // Six battles make a one-time offer, which pops up at once and then waits in the store.
    backend.Admin("grant all matches 6");
    game.WaitFor("/OfferPopup", 60);
    game.Play(0.5);
    game.Screenshot("one-time-offer");
    EXPECT_FALSE(game.TextOf("/OfferPopup/Window/Body/EndsIn").empty());
    game.Click("/OfferPopup/Window/Top/Close");
    game.WaitFor("SPECIAL OFFERS");
    game.WaitUntilGone("/OfferPopup");
    game.Screenshot("special-offers");

    // Three days on, the main offer has changed and the one-time offer has run out.
    backend.Admin("clock " + std::to_string(3 * 86400));
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitUntilGone("Connecting");
    game.Click("STORE");
    game.WaitFor("DAILY DEALS");
    EXPECT_NE(game.TextOf("/PackScreen/Content/Scroll/Viewport/Content/MainOffer/Title"), mainOffer);
    EXPECT_FALSE(game.Shows("SPECIAL OFFERS"));
    game.Screenshot("three-days-on");

    // A new weapon makes another, bought from its popup.
    backend.Admin("grant all weapon/revolver 1");
    game.WaitFor("/OfferPopup", 60);
    game.Play(0.5);
    game.Screenshot("weapon-offer");
    const int gems = Gems(backend);
    game.Click("/OfferPopup/Window/Buttons/Buy");
    game.Click("YES");
    game.WaitForValue("AppStateManager.CurrentState", "Chest");
    game.WaitUntil("the offer's price to be paid", [&] { return Gems(backend) == gems - 30; });
}
