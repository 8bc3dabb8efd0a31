#include "support/DrivenGame.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

int Gems(const TestBackend& backend) {
    const std::string wallet = backend.Admin("wallet all");
    return std::stoi(wallet.substr(wallet.find("hard ") + 5));
}

float MasterGain(DrivenGame& game) {
    return game.Read<float>("CoreAudioPlayer.MasterGain");
}

/// The minutes of a time left such as "2h 29m".
int Minutes(const std::string& shown) {
    int hours = 0, minutes = 0;
    EXPECT_EQ(std::sscanf(shown.c_str(), "%dh %dm", &hours, &minutes), 2) << shown;
    return hours * 60 + minutes;
}

} // namespace

TEST(Journey, Ads) {
    TestBackend backend;
    // The first network of the video waterfall never answers.
    DrivenGame game({.backend = backend.PublicFolder(), .environment = {{"GRAVIK_AD_NETWORKS", "vungle=silent"}}});
    ReachHome(game, backend);
    const int before = Gems(backend);

    // The silent network times out, and the next one has a video by the time the player asks.
    game.Play(7);
    game.Click("/FreeGems");
    game.WaitFor("TEST ADVERTISEMENT");
    game.Play(0.5);
    game.Screenshot("test-card");
    EXPECT_EQ(game.TextOf("/AdCard/Card > applovin"), "applovin");
    EXPECT_EQ(MasterGain(game), 0) << "the game is silent while the advertisement plays";
    game.Click("WATCH TO THE END");
    // A watched video pays 3 gems.
    game.WaitUntil("the gems to arrive", [&] { return Gems(backend) > before; });
    game.WaitFor("+* gems for the video", 5);
    const int rewarded = Gems(backend);
    EXPECT_EQ(rewarded, before + 3);
    game.Play(3);
    EXPECT_EQ(Gems(backend), rewarded) << "paid once";
    EXPECT_GT(MasterGain(game), 0) << "the sound has come back";
    game.Screenshot("rewarded");

    // Skipping pays nothing.
    game.Play(3);
    game.Click("/FreeGems");
    game.WaitFor("TEST ADVERTISEMENT");
    game.Click("SKIP");
    game.Play(3);
    EXPECT_EQ(Gems(backend), rewarded);
    EXPECT_GT(MasterGain(game), 0);

    // A video takes half an hour off a chest that is unlocking in its slot, and the server keeps it.
    game.Quit();
    backend.Admin("grant all chest/steel 1");
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitUntilGone("Connecting");
    game.WaitForValue("/Slot0:BoxSlot.Look", "Idle");
    game.Click("/Slot0");
    game.Click("Start unlock");
    game.WaitForValue("/Slot0:BoxSlot.Look", "Unlocking");
    game.Play(7);
    const std::string time = "/Slot0/Opening/Time/Text";
    const std::string full = game.TextOf(time);
    game.Screenshot("chest-unlocking");
    game.Click("/Slot0/Opening/Video");
    game.WaitFor("WATCH TO THE END");
    game.Screenshot("chest-video");
    game.Click("WATCH TO THE END");
    game.WaitUntilGone("WATCH TO THE END");
    game.Play(1);
    const std::string shortened = game.TextOf(time);
    game.Screenshot("chest-shortened");
    // Whole minutes are shown, and a few seconds pass while the video plays.
    EXPECT_THAT(Minutes(full) - Minutes(shortened), testing::AllOf(testing::Ge(30), testing::Le(31)))
        << full << " -> " << shortened;
    EXPECT_GT(MasterGain(game), 0);
    game.Restart();
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitUntilGone("Connecting");
    game.WaitForValue("/Slot0:BoxSlot.Look", "Unlocking");
    // The slot's look follows its chest at once; its timer is written at the slot's next update.
    game.WaitUntil("the chest's timer shows", [&] { return !game.Texts(time).empty(); });
    // Half an hour off a whole number of hours leaves seconds short of a whole minute, and the driven clock ran ahead
    // of the back end's, which counts in whole seconds: the count that a new login reads may show the minute above.
    const int kept = Minutes(game.TextOf(time));
    EXPECT_GE(kept, Minutes(shortened));
    EXPECT_LE(kept, Minutes(shortened) + 1);
}

// With no video to show, the button says so rather than doing nothing.
TEST(Journey, FreeGemsWithoutAVideo) {
    TestBackend backend;
    DrivenGame game(
        {.backend = backend.PublicFolder(),
         .environment = {{"GRAVIK_AD_NETWORKS", "vungle=silent,applovin=silent,facebook=silent,engineads=silent"}}});
    ReachHome(game, backend);
    game.Click("/FreeGems");
    game.WaitFor("No video is ready yet*", 5);
    game.Screenshot("not-ready");
}
