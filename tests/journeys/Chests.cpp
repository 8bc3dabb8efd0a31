#include "support/DrivenGame.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

struct Balances {
    int soft, hard;
    bool operator==(const Balances&) const = default;
};

Balances BalancesOf(DrivenGame& game) {
    return {game.Read<int>("Boxes.SoftCurrency"), game.Read<int>("Boxes.HardCurrency")};
}

/// Taps through an opening from the home screen, and back to it.
void OpenFromHome(DrivenGame& game, const std::string& name) {
    TapThroughTheCards(game, name);
    SettleAtHome(game);
}

} // namespace

TEST(Journey, Chests) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend);
    CloseOffers(game);
    ComeBackAfter(game, backend, {"grant all chest/wooden 1", "grant all chest/gold 1", "grant all hard 200"});
    game.WaitForValue("/Slot1:BoxSlot.Look", "Idle");
    game.Play(2);
    game.Screenshot("slots");
    game.ScreenshotOnAPhone("slots-wide");

    // The first by its timer.
    game.Click("/Slot0");
    game.WaitFor("Start unlock");
    game.Play(0.5);
    game.Screenshot("chest-popup");
    game.Click("Start unlock");
    game.WaitForValue("/Slot0:BoxSlot.Look", "Unlocking");
    game.Play(0.5);
    game.Screenshot("unlocking");

    // The second early, for gems: waiting behind the first, it costs its whole unlock time of 8 hours, at 6 minutes
    // a gem, and it holds 2 to 4 gems and 160 to 240 coins.
    constexpr int GoldChestNow = 80;
    const Balances before = BalancesOf(game);
    game.Click("/Slot1");
    game.WaitFor("/BoxInfoPopup/OpenNow");
    EXPECT_EQ(game.TextOf("/BoxInfoPopup/OpenNow/Price"), std::to_string(GoldChestNow));
    game.Click("/BoxInfoPopup/OpenNow");
    game.WaitForValue("BoxResult.CurrentAnimationState", "Waiting", 5);
    game.Screenshot("shaking");
    OpenFromHome(game, "gold");
    EXPECT_THAT(BalancesOf(game).hard - (before.hard - GoldChestNow), testing::AllOf(testing::Ge(2), testing::Le(4)));
    EXPECT_THAT(BalancesOf(game).soft - before.soft, testing::AllOf(testing::Ge(160), testing::Le(240)));
    EXPECT_EQ(game.Read<std::string>("/Slot1:BoxSlot.Look"), "Empty");

    ComeBackAfter(game, backend, {"clock 1000"});
    game.WaitForValue("/Slot0:BoxSlot.Look", "Ready");
    game.Play(0.5);
    game.Screenshot("ready");
    game.Click("/Slot0");
    OpenFromHome(game, "wooden");

    // The daily crate, once matches have filled it, and the free crate, which opens in the store.
    ComeBackAfter(game, backend, {"clock 86400", "daily-points all 20"});
    game.WaitFor("/DailyChest > Open");
    game.Screenshot("daily-ready");
    game.Click("/DailyChest");
    OpenFromHome(game, "daily");
    game.Click("/FreeChest");
    game.WaitForValue("AppStateManager.CurrentState", "Packs");
    game.WaitFor("/FreeChestRow > Open");
    game.Play(0.5);
    game.Screenshot("free-in-store");
    game.Click("/FreeChestRow");
    game.WaitForValue("BoxResult.CurrentAnimationState", "Looping", 20);
    game.Play(1.6);
    game.Screenshot("free-card");
    for (int tap = 0; tap < 40 && game.Read<std::string>("BoxResult.CurrentAnimationState") == "Looping"; ++tap) {
        game.Click("/ChestOpening/Content/Tap");
        game.Play(0.2);
    }
    game.WaitForValue("BoxResult.CurrentAnimationState", "Idle");
    game.Play(1.5);
    game.Click("/ChestOpening/Content/Tap");
    game.WaitForValue("AppStateManager.CurrentState", "Packs");
    const Balances after = BalancesOf(game);

    game.Restart();
    SettleAtHome(game);
    EXPECT_EQ(BalancesOf(game), after);
    EXPECT_EQ(game.Read<std::string>("/Slot0:BoxSlot.Look"), "Empty");
}

// A won match ends with the podium and the ranking; back home, the crate it earned lands in a slot while the trophies
// and coins fly to their counters. Two players on opposite sides, with bots: one side wins, and the journey follows it.
TEST(Journey, ChestsFromAWin) {
    const QuickMatches quick(2, 60);
    const TestBackend backend(1);
    DrivenGame ana(OnlinePlayer(backend, "ana")), bia(OnlinePlayer(backend, "bia"));
    DrivenGame& winner = PlayUntilOneWins(backend, ana, bia);

    winner.WaitUntil("the podium", [&] { return winner.Shows("/Podium/PodiumCanvas/Plates/Place1"); }, 10);
    winner.Play(1);
    winner.Screenshot("win-podium");
    winner.WaitUntil("the ranking", [&] { return winner.Shows("/HudCanvas/Hud/FinalRanking"); }, 20);
    winner.Play(0.5);
    winner.Screenshot("win-ranking");
    // A player without a name is "You" on their own screen only.
    EXPECT_EQ(std::ranges::count(winner.Texts("/HudCanvas/Hud/FinalRanking/Window"), "You"), 1);
    winner.Click("/HudCanvas/Hud/FinalRanking > Menu");
    // Only the winner goes on, on a clock that the journey drives, so that a flight of a second cannot pass unseen
    // while a picture is taken.
    winner.SetRealTime(false);
    winner.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    winner.WaitUntilGone("Connecting");

    // The crate flies into the first slot while the trophies and then the coins fly to their counters. Each flight
    // lasts a moment, so each is awaited as it begins.
    winner.WaitForValue("/Slot0:BoxSlot.Look", "Arriving", 10);
    const auto flying = [&](int reward) {
        return winner.Read("UIRewardAnimation.rewards").At(static_cast<size_t>(reward))["animating"].AsBool();
    };
    winner.WaitUntil("the trophies' flight", [&] { return flying(3); }, 10);
    winner.Play(0.3);
    winner.Screenshot("win-crate-landing-trophies-flying");
    winner.WaitUntil("the coins' flight", [&] { return flying(2); }, 10);
    winner.Play(0.3);
    winner.Screenshot("win-coins-flying");
    winner.WaitForValue("/Slot0:BoxSlot.Look", "Idle", 10);
    winner.Play(2);
    winner.Screenshot("win-crate-landed");
    const int trophies = winner.Read<int>("Boxes.Trophies");
    EXPECT_GT(trophies, 0);
    // The counter ends on what a new login reads back.
    winner.Restart();
    WaitForHome(winner);
    EXPECT_EQ(winner.Read<int>("Boxes.Trophies"), trophies);
}
