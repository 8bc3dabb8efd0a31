/*
 * Checks the numbers that the menu's top bar shows, as text read from its labels. The fixture
 * stores 100 coins and 5 of the hard currency as the cached amounts, which is where a count
 * starts. Tests then report new balances or apply rewards and step time to see the labels before,
 * during and after the change.
 */
#include "ui/home/TopBar.h"
#include "app/App.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/rewards/ProfileChange.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "support/OfflineMenu.h"

using namespace Engine;

namespace {

class TopBarBalances : public OfflineMenu {
protected:
    void SetUp() override {
        OfflineMenu::SetUp();
        bar = Scenes::FindComponent<TopBar>();
        ASSERT_TRUE(bar);
        Preferences::SetInt(TopBar::CachedSoftAmount, 100);
        Preferences::SetInt(TopBar::CachedHardAmount, 5);
    }
    std::string Coins() const {
        return bar->GetObject().Find("Content/Balances/Coins/Value")->GetComponent<Label>()->Text();
    }

    std::string Shown(std::string_view path) const {
        return bar->GetObject().Find(path)->GetComponent<Label>()->Text();
    }

    Ref<TopBar> bar;
};

// An upgrade's experience fills the level's bar, beside the rank's, which only battles fill: the newcomer at the first
// level sees the experience that the upgrade promised arrive, and the level it reaches.
TEST_F(TopBarBalances, ExperienceFillsTheLevelsBarAndLeavesTheRanksAlone) {
    const auto& levels = GameCatalog::Rules().player;
    const int first = levels.FindLevel(1)->xp, second = levels.FindLevel(2)->xp;
    // The profile counts levels from 0 and the bar from 1.
    ASSERT_EQ(App::PrivateUser()->Level(), 0);
    const std::string rank = Shown("Content/Player/Rank/Bar/Text");
    EXPECT_EQ(Shown("Content/Level/Caption/Number"), "1");

    App::PrivateUser()->ApplyReward(XpReward(first / 2));
    StepSeconds(0.5);
    EXPECT_EQ(Shown("Content/Level/Bar/Text"), fmt::format("{} / {}", first / 2, first));
    // The rest, not a second half: an odd 15 is paid as 7 and 8, which reaches the level exactly.
    App::PrivateUser()->ApplyReward(XpReward(first - first / 2));
    StepSeconds(0.5);
    EXPECT_EQ(Shown("Content/Level/Caption/Number"), "2");
    // The levels' experience is counted from the very start, so the bar shows the distance between
    // two levels: with 100 and 250 it would read "0 / 150".
    EXPECT_EQ(Shown("Content/Level/Bar/Text"), fmt::format("0 / {}", second - first));
    EXPECT_EQ(Shown("Content/Player/Rank/Bar/Text"), rank);
}

TEST_F(TopBarBalances, AGainCountsUpAfterADelay) {
    bar->OnCurrencyChanged(1250, 5);
    EXPECT_EQ(Coins(), "100");
    StepSeconds(0.9);
    EXPECT_EQ(Coins(), "100");
    // 1.5 seconds after the change the count is under way, and a second later it has ended.
    StepSeconds(0.6);
    const std::string halfway = Coins();
    EXPECT_NE(halfway, "100");
    EXPECT_NE(halfway, "1 250");
    StepSeconds(1);
    EXPECT_EQ(Coins(), "1 250");
}

TEST_F(TopBarBalances, AFallDuringACountUpIsNotOverwritten) {
    bar->OnCurrencyChanged(250, 5);
    // Stops in the middle of the count, whose remaining steps would write 250 over the lower
    // balance.
    StepSeconds(1.4);
    bar->OnCurrencyChanged(200, 5);
    EXPECT_EQ(Coins(), "200");
    StepSeconds(2);
    EXPECT_EQ(Coins(), "200");
    // The cached amount must follow as well, since the next count starts from it.
    EXPECT_EQ(Preferences::GetInt(TopBar::CachedSoftAmount), 200);
}

} // namespace
