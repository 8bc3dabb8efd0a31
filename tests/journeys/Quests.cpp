#include "support/DrivenGame.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

void OpenQuests(DrivenGame& game) {
    game.Click("/Quests");
    game.WaitForValue("QuestPopup.SlotCount", 1);
    game.Play(0.5);
}

/// Closes the game, has the operator give the command, and comes back to the quests.
void BackToQuestsAfter(DrivenGame& game, const TestBackend& backend, const std::string& command) {
    ComeBackAfter(game, backend, {command});
    OpenQuests(game);
}

int Hard(DrivenGame& game) {
    return game.Read<int>("Boxes.HardCurrency");
}

int Soft(DrivenGame& game) {
    return game.Read<int>("Boxes.SoftCurrency");
}

} // namespace

TEST(Journey, Quests) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend, {"hard 100"});
    CloseOffers(game);
    OpenQuests(game);
    game.Screenshot("quests");
    const std::string first = game.Read<std::string>("QuestListItem.Look");
    ASSERT_EQ(first, "Quest");
    game.Click("/QuestPopup/Close");

    // Matches on the device count for no quest; what match servers report does, which the operator stands in for.
    BackToQuestsAfter(game, backend, "quests-done all");
    game.WaitFor("/QuestRow > Claim");
    game.Screenshot("complete");
    game.ScreenshotOnAPhone("complete-wide", 0.3);
    const int chestBefore = game.Read<int>("QuestListChest.Fill");
    game.Click("/QuestRow > Claim");
    game.Play(0.4);
    game.Screenshot("claiming");
    game.WaitForValue("QuestListItem.Look", "Countdown", 10);
    game.Play(1);
    game.Screenshot("claimed");
    EXPECT_GT(game.Read<float>("QuestListChest.Fill"), chestBefore);

    // The slot fills again when its wait is over.
    BackToQuestsAfter(game, backend, "clock 14500");
    game.WaitForValue("QuestListItem.Look", "Quest");

    // A free skip, then one for gems.
    game.Click("/QuestRow > Skip");
    game.WaitFor("/SkipConfirmationPopup/Yes");
    game.Play(0.4);
    game.Screenshot("skip-free");
    game.Click("/SkipConfirmationPopup/Yes");
    game.WaitForValue("QuestListItem.Look", "Countdown");
    BackToQuestsAfter(game, backend, "clock 14500");
    game.WaitForValue("QuestListItem.Look", "Quest");
    const int gems = Hard(game);
    game.Click("/QuestRow > Skip");
    game.WaitFor("/SkipConfirmationPopup/Paid/Buy");
    game.Play(0.4);
    game.Screenshot("skip-paid");
    game.Click("/SkipConfirmationPopup/Paid/Buy");
    game.WaitForValue("QuestListItem.Look", "Countdown");
    EXPECT_EQ(Hard(game), gems - 10);

    // The crate full, and opened.
    BackToQuestsAfter(game, backend, "quest-points all 50");
    game.WaitFor("/QuestChest/Open");
    game.Screenshot("crate-full");
    const int gemsBefore = Hard(game), coinsBefore = Soft(game);
    game.Click("/QuestChest/Open");
    TapThroughTheCards(game, "crate");
    // The quests' crate holds 200 to 300 coins and 4 to 8 gems, besides its cards.
    EXPECT_THAT(Soft(game) - coinsBefore, testing::AllOf(testing::Ge(200), testing::Le(300)));
    EXPECT_THAT(Hard(game) - gemsBefore, testing::AllOf(testing::Ge(4), testing::Le(8)));
}
