/*
 * Tests the screen before a battle and what surrounds it: advice, tutorial, loadout cards, map
 * roulette, ranked lock, loading screen and toast. Most tests put the offline profile into a
 * certain state, open the screen through the app state manager and then read labels, events or
 * pending calls. The profile has to be ready before the screen opens in those tests, because they
 * check what it shows on opening. The ranked lock and loading tests work on components found in
 * the scene, inactive ones included.
 */
#include "core/TutorialSteps.h"
#include "data/ContentKey.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/PopupManager.h"
#include "support/OfflineMenu.h"

#include "app/services/Loading.h"
#include "ui/loadout/LoadoutMenuItem.h"
#include "ui/matchmaking/GameModes.h"
#include "ui/matchmaking/MatchmakingPopups.h"
#include "ui/matchmaking/PreBattleScreen.h"
#include <gmock/gmock.h>

using Constants::AppState;

namespace {

class PreBattle : public OfflineMenu {
protected:
    // Moves the app to the pre-battle state and waits until it has arrived before looking for the
    // screen. It uses EXPECT because ASSERT needs a function that returns nothing, so after a
    // timeout it still returns whatever the search finds.
    static Ref<PreBattleScreen> Open() {
        App::GetAppStateManager()->GoToState(AppState::PreBattle);
        EXPECT_TRUE(StepUntil([] { return App::GetAppStateManager()->CurrentState() == AppState::PreBattle; }));
        return Engine::Scenes::FindComponent<PreBattleScreen>();
    }
};

// The countdown is the base of 4 times one more than the earlier dismissals, so 1 gives 8 and 23
// gives 96. The stored dismissal count stops at 24, but the countdown is worked out from the
// number passed in, so 30 still gives 124.
TEST(AdviceCounters, EachBattleAnywayKeepsTheAdviceAwayLonger) {
    const struct {
        int dismissed, countdown, dismissCount;
    } cases[] = {{0, 4, 1}, {1, 8, 2}, {23, 96, 24}, {24, 100, 24}, {30, 124, 24}};
    for (const auto& test : cases) {
        const auto counters = PreBattleScreen::AdviceCounters::AfterBattleAnyway(test.dismissed, 4);
        EXPECT_EQ(counters.countdown, test.countdown) << test.dismissed;
        EXPECT_EQ(counters.dismissCount, test.dismissCount) << test.dismissed;
    }
}

TEST_F(PreBattle, ASearchThatFailsLeavesNoTimerToCancelTheNext) {
    const Ref<PreBattleScreen> screen = Open();
    // A countdown above zero keeps the advice away, so that Play goes on to the search.
    Engine::Preferences::SetInt(PreBattleScreen::AdviceCountdownKey, 5);
    // Without a connection the request fails at once.
    screen->Play();
    StepSeconds(1);
    ASSERT_TRUE(WasLogged("match not found"));
    // A Cancel left pending by the failed search would fire later and could end a search started
    // in the meantime.
    EXPECT_FALSE(screen->IsCallPending(&PreBattleScreen::Cancel));
    EXPECT_FALSE(App::Instance()->ShowLoadingIndicator());
    TakeFaults();
}

TEST_F(PreBattle, ALoadoutBoughtBeforeARestartIsTheOneFilled) {
    User::PrivateProfile& profile = *App::PrivateUser();
    auto& loadouts = profile.GetLoadouts();
    // The profile now owns a second loadout while the step of buying it stays unfinished, as after
    // a restart between the two. The screen must take up the loadout at index 1 instead of
    // offering another.
    loadouts.push_back(User::Loadout::CreateEmpty());
    OrderedMap<UniqueId, bool> finished;
    for (const UniqueId step : Constants::TutorialSteps::Steps())
        if (step != Constants::TutorialSteps::BuyLoadout) finished.Add(step, true);
    profile.Tutorial().SetFinishedSteps(finished);

    EXPECT_EQ(Open()->NewLoadoutIndex(), 1);
    TakeFaults();
}

// The tutorial's battle is a deathmatch, whichever mode the player would otherwise battle in, from before the second
// loadout is bought until the battle is played.
void ExpectTheTutorialsDeathmatch(const Ref<PreBattleScreen>& screen) {
    const MatchManager& matches = *App::Get<MatchManager>();
    const Ref<GameModeData> deathmatch = matches.GetMode(GameMode::TeamDeathMatch);
    // If ranked play were a deathmatch too, the title below would match even when the tutorial had
    // no effect on the mode.
    ASSERT_TRUE(deathmatch && matches.RankedMode() != deathmatch);
    const Ref<Engine::SceneObject> line = screen->GetObject().Find("Content/Side/Mode");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Find("Title")->GetComponent<Engine::Label>()->Text(),
              deathmatch->TitleAbbreviationKey()->GetLocalized());
    // The player must not be able to change the mode of this battle.
    EXPECT_FALSE(line->Find("Change")->GetComponent<Engine::Button>()->Interactable());
}

/// Every step done but the tutorial's battle and, unless `bought`, the loadout bought for it. Ranked play is open, and
/// chosen, so that the mode otherwise shown is not a deathmatch at any hour.
void BeforeTheTutorialsBattle(bool bought) {
    User::PrivateProfile& profile = *App::PrivateUser();
    if (bought) profile.GetLoadouts().push_back(User::Loadout::CreateEmpty());
    OrderedMap<UniqueId, bool> finished;
    // With `bought` false two steps stay open, BuyLoadout and BattleUltimate; with it true just
    // BattleUltimate does.
    for (const UniqueId step : Constants::TutorialSteps::Steps())
        if (step != Constants::TutorialSteps::BattleUltimate &&
            (bought || step != Constants::TutorialSteps::BuyLoadout))
            finished.Add(step, true);
    profile.Tutorial().SetFinishedSteps(finished);
    // Having played exactly the number of matches that ranked play is blocked for is enough to
    // open it.
    profile.BattleStats().SetMatches(GameCatalog::Rules().matchmaker.ranked.blockedForNMatches);
}

TEST_F(PreBattle, TheTutorialsBattleShowsItsModeBeforeTheLoadoutIsBought) {
    BeforeTheTutorialsBattle(false);
    ExpectTheTutorialsDeathmatch(Open());
}

TEST_F(PreBattle, TheTutorialsBattleShowsItsModeOnceTheLoadoutIsBought) {
    BeforeTheTutorialsBattle(true);
    ExpectTheTutorialsDeathmatch(Open());
}

TEST_F(PreBattle, TheLastOwnedLoadoutOpensOnceHoweverOftenItChanges) {
    auto& loadouts = App::PrivateUser()->GetLoadouts();
    // Fills the profile up to the limit before the screen opens, so that each card stands for an
    // owned loadout.
    while (std::ssize(loadouts) < GameCatalog::Rules().global.maxLoadouts)
        loadouts.push_back(User::Loadout::CreateEmpty());
    Open();
    const auto cards = Engine::Scenes::FindComponents<LoadoutMenuItem>();
    ASSERT_EQ(std::ssize(cards), std::ssize(loadouts)) << "no buy card once every loadout is owned";
    // Raises the change for the last loadout, whose index is one less than the size. If the screen
    // subscribed again on each change, that card would have four handlers after three changes, and
    // one tap would open it four times.
    for (int change = 0; change < 3; ++change) App::GetEventHub()->LoadoutChanged.Raise(std::ssize(loadouts) - 1);
    for (const Ref<LoadoutMenuItem>& card : cards) EXPECT_EQ(card->EventLoadoutSelected.Count(), 1);
    TakeFaults();
}

TEST_F(PreBattle, TheRouletteLandsAndReportsEvenForAMapWithoutAFrame) {
    // The second id is freshly generated, so it belongs to no map in the catalogue. The roulette
    // must still stop and call back, or whoever waits for the result would wait for good.
    for (const UniqueId map : {ContentKey::IdOf("map/relay"), UniqueId::Generate()}) {
        const Ref<SearchingForMatchPopup> roulette = PopupManager::Instance()->ShowScreen<SearchingForMatchPopup>();
        StepSeconds(0.3);
        roulette->Activate();
        bool done = false;
        roulette->SetResult(map, [&] { done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }, 3)) << map.ToString();
        PopupManager::Instance()->Back();
        StepSeconds(0.3);
    }
}

// The lock over ranked play counts the matches left, and says "match" for the last one.
TEST_F(PreBattle, TheRankedLockCountsTheMatchesLeft) {
    Ref<GameModes> modes;
    Ref<Engine::Label> label;
    // Takes the objects that have the lock's text, inactive ones included, and keeps the component
    // and its label together so that the refresh below acts on the label being read. If several
    // match, the last one is used.
    for (const Ref<GameModes> each : Engine::Scenes::FindComponents<GameModes>(Engine::Inactive::Include))
        if (const Ref<Engine::SceneObject> text = each->GetObject().Find("Ranked/Locked/Cover/Text")) {
            modes = each;
            label = text->GetComponent<Engine::Label>();
        }
    ASSERT_TRUE(modes && label);
    const int blocked = GameCatalog::Rules().matchmaker.ranked.blockedForNMatches;
    const struct {
        int played;
        std::string text;
    } cases[] = {{blocked - 2, "Play 2 more matches to unlock"}, {blocked - 1, "Play 1 more match to unlock"}};
    for (const auto& test : cases) {
        App::PrivateUser()->BattleStats().SetMatches(test.played);
        // The label is written by Refresh, so it has to run after each change of the match count.
        modes->Refresh();
        EXPECT_EQ(label->Text(), test.text) << test.played;
    }
}

// The loading screen names the kind of battle the player sought, though conquest comes both ranked and casual.
TEST_F(PreBattle, TheSearchSaysWhetherItIsRanked) {
    const auto screens = Engine::Scenes::FindComponents<Loading>(Engine::Inactive::Include);
    ASSERT_FALSE(screens.empty());
    const Ref<Loading> loading = screens.front();
    // The same loading screen is set up twice, so the second pass also shows that the first pass's
    // word has been replaced.
    for (const bool ranked : {true, false}) {
        loading->SetupFindingMatch(GameMode::Conquest, ranked);
        // Gathers hidden labels as well, so the wrong word may not remain even on an inactive one.
        // Contains compares whole texts: a label that merely includes "Ranked" in a longer
        // sentence does not count.
        std::vector<std::string> texts;
        for (const Ref<Engine::Label> label :
             loading->GetObject().GetComponentsInChildren<Engine::Label>(Engine::Inactive::Include))
            texts.push_back(label->Text());
        EXPECT_THAT(texts, testing::Contains(ranked ? "Ranked" : "Casual")) << ranked;
        EXPECT_THAT(texts, testing::Not(testing::Contains(ranked ? "Casual" : "Ranked"))) << ranked;
    }
}

TEST_F(PreBattle, AnnouncesRankedPlayOnTheMatchThatOpensIt) {
    // The count is a plain 3 here, not read from the rules as in the lock test, so it has to agree
    // with the catalogue's threshold for ranked play.
    App::PrivateUser()->BattleStats().SetMatches(3);
    Open();
    StepFrames(3);
    EXPECT_TRUE(NotificationManager::Instance() && NotificationManager::Instance()->IsShowingToast());
}

} // namespace
