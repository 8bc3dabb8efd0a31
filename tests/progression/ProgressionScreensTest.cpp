/*
 * Runs the progression screens inside a real offline menu: chests, quests, reward flights,
 * seasons, the league and level roads, rankings and popups. Tests change the player's profile or
 * raise an event, step frames, and then read the app state or the scene's objects. No server
 * answers, so requests end in their failure path. Profile, app state and the queue of reward
 * flights are shared, which is why tests set the values they depend on first and wait for state
 * changes with StepUntil instead of expecting them at once.
 */
#include "base/Json.h"
#include "core/AppStateManager.h"
#include "data/ContentKey.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/PlayerServices.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/GameRewardData.h"
#include "data/user/PrivateProfile.h"
#include "data/user/ProfileRecords.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/shell/PopupManager.h"
#include "progression/UIRewardAnimation.h"
#include "progression/chests/BoxSlot.h"
#include "progression/chests/ChestProps.h"
#include "progression/leagues/LeagueScreen.h"
#include "progression/leagues/LevelRoad.h"
#include "progression/leagues/Rankings.h"
#include "progression/leagues/SeasonReset.h"
#include "progression/leagues/TopPlayersHome.h"
#include "progression/quests/QuestPopup.h"
#include "progression/quests/QuestRows.h"
#include "progression/quests/QuestsManager.h"
#include "support/OfflineMenu.h"

#include <gmock/gmock.h>

#include <utility>

using namespace Engine;
using Constants::AppState;

namespace {

class ProgressionScreens : public OfflineMenu {
protected:
    static User::ChestInventory& Chests() { return App::PrivateUser()->GetChestInventory(); }

    // Searches hidden slots too and returns null if no slot has the index; the tests dereference
    // the result directly, so they must ask for a slot that the menu has.
    static Ref<BoxSlot> Slot(int index) {
        for (const Ref<BoxSlot>& slot : Scenes::FindComponents<BoxSlot>(Inactive::Include))
            if (slot->SlotIndex() == index) return slot;
        return nullptr;
    }

    // Returns the same item that lies in the slot, so a test can change the chest's state behind
    // the slot's back.
    static std::shared_ptr<ChestDataItem> PutChest(const char* key, int slot) {
        const auto chest = Chests().CreateChestItem(ContentKey::IdOf(key));
        Chests().AddChestToSlot(chest, slot);
        return chest;
    }

    static AppState State() { return App::GetAppStateManager()->CurrentState(); }
};

TEST_F(ProgressionScreens, UnlockNowWaitsWhileAnotherChestOpens) {
    App::PrivateUser()->SetTotalCurrency(0, 1000);
    const auto opening = PutChest("chest/wooden", 0);
    const auto other = PutChest("chest/steel", 1);
    // Only this flag stands in the way; no routine is running for the first chest.
    opening->isOpening = true;
    Slot(1)->UnlockChestNow();
    StepFrames(3);
    EXPECT_EQ(State(), AppState::Home);
    // The refused call must not leave a routine behind that would open the chest later.
    EXPECT_FALSE(other->openRoutine);

    opening->isOpening = false;
    Slot(1)->UnlockChestNow();
    ASSERT_TRUE(StepUntil([] { return State() == AppState::Chest; }));
    // With no server the request fails: the window goes back, and the chest is neither opening nor opened.
    ASSERT_TRUE(StepUntil([] { return State() == AppState::Home; }));
    EXPECT_FALSE(other->isOpening);
    EXPECT_EQ(Chests().GetChestFromSlot(1), other);
    // The price is not taken when the request fails.
    EXPECT_EQ(App::PrivateUser()->HardCurrency(), 1000);
}

TEST_F(ProgressionScreens, AChestSlotShowsItsLeagueTitleOnceInEveryLook) {
    // A chest already in its slot, not one that is landing there.
    const auto chest = Chests().CreateChestItem(ContentKey::IdOf("chest/steel"));
    chest->SetIsNew(false);
    Chests().AddChestToSlot(chest, 0);
    // Counts only labels that can be seen, as each look may carry a title of its own and just one
    // of them may be up.
    const auto titlesShown = [] {
        int shown = 0;
        for (const Ref<Label> label : Slot(0)->GetObject().GetComponentsInChildren<Label>(Inactive::Include))
            shown += label->GetObject().ActiveInHierarchy() && label->Text() == "SCRAP LEAGUE";
        return shown;
    };
    const DateTime now = PlayerServices::Current().UtcNow();
    const struct {
        const char* look;
        // One chest passes through all three looks by its time alone: no time is idle, an hour
        // ahead is unlocking, an hour ago is ready.
        std::optional<DateTime> lockedUntil;
    } looks[] = {{"Idle", std::nullopt}, {"Unlocking", now.AddHours(1)}, {"Ready", now.AddHours(-1)}};
    for (const auto& [look, lockedUntil] : looks) {
        chest->lockedUntil = lockedUntil;
        StepFrames(2);
        // Asserted first, since a title count for the wrong look would say nothing.
        ASSERT_EQ(Slot(0)->Look(), look);
        EXPECT_EQ(titlesShown(), 1) << look;
    }
}

TEST_F(ProgressionScreens, AQuestPushAfterItsManagerIsGoneDoesNothing) {
    const Ref<QuestsManager> manager = Scenes::FindComponent<QuestsManager>();
    ASSERT_TRUE(manager);
    // The handler outlives the manager here, as it does when a push arrives after a scene change,
    // so it has to notice that its target is gone.
    const auto handler = QuestsManager::UpdateHandler(manager);
    // Destroyed on the spot and not at the frame's end, so the call below meets a manager that no
    // longer exists.
    Engine::DestroyNow(Ref<Object>(&manager->GetObject()));
    const auto before = App::PrivateUser()->GetQuestList().QuestSlots().size();
    // The message carries a quest, so a handler that still worked through it would show in the
    // number of slots.
    EXPECT_NO_THROW(handler(Json::Parse(R"({"quests": [{"id": "", "questPoints": 0}]})")));
    EXPECT_EQ(App::PrivateUser()->GetQuestList().QuestSlots().size(), before);
}

TEST_F(ProgressionScreens, AFailedQuestFetchLeavesNothingLoading) {
    const Ref<QuestsManager> manager = Scenes::FindComponent<QuestsManager>();
    const Ref<QuestPopup> popup = PopupManager::Instance()->ShowScreen<QuestPopup>();
    const Ref<SceneObject> loading = popup->GetObject().Find("Window/Body/Lists/Loading");
    ASSERT_TRUE(loading);
    manager->Init();
    // The fetch fails some frames later, and the log entry is the sign that it has.
    ASSERT_TRUE(StepUntil([&] { return WasLogged("Failed to fetch quests"); }));
    StepFrames();
    EXPECT_FALSE(loading->ActiveSelf());

    // The end of the countdown is a second way in, and it too must end with the loading sign
    // hidden.
    manager->CountDownFinished(0);
    ASSERT_TRUE(StepUntil([&] { return !loading->ActiveSelf(); }));
}

TEST_F(ProgressionScreens, ARewardOfNothingFliesNothing) {
    const Ref<UIRewardAnimation> flights = Scenes::FindComponent<UIRewardAnimation>();
    ASSERT_TRUE(flights);
    // An amount of zero must not mark the type as animating, or whoever waits for its flight would
    // wait for nothing.
    UIRewardAnimation::Animate(3, 0, nullptr, nullptr);
    EXPECT_FALSE(flights->IsAnimating(3));
    // The same call with four to fly does start, even without a start or an end object, so it was
    // the amount that stopped the first.
    UIRewardAnimation::Animate(3, 4, nullptr, nullptr);
    EXPECT_TRUE(flights->IsAnimating(3));
    EXPECT_TRUE(StepUntil([&] { return !flights->IsAnimating(3); }, 3));
}

TEST_F(ProgressionScreens, TheRewardsOfAMatchFlyOnlyOnceTheMenusAreOnScreen) {
    constexpr int Trophies = 3;
    UIRewardAnimation::ForgetCachedAnimations(); // what earlier tests left queued
    // The queue is static and outlives the scene, so a reward can be stored before the menu that
    // shows it is loaded.
    UIRewardAnimation::CacheAnimation({Trophies, 5});
    App::SetExtraLoading(true); // holds the menu's scene change open, as a slow load does
    App::LoadMenu();
    // Looks the component up on each call, because the scene change replaces it and for a while
    // there may be none.
    const auto flying = [] {
        const Ref<UIRewardAnimation> flights = Scenes::FindComponent<UIRewardAnimation>();
        return flights && flights->IsAnimating(Trophies);
    };
    // Waits for the moment that matters: the new menu's component exists while the change is still
    // going on.
    ASSERT_TRUE(
        StepUntil([] { return App::Instance()->ChangingScene() && Scenes::FindComponent<UIRewardAnimation>(); }));
    StepSeconds(2);
    EXPECT_FALSE(flying());
    // The reward is still queued, neither started unseen nor lost.
    EXPECT_EQ(UIRewardAnimation::CachedAnimationCount(), 1);

    App::SetExtraLoading(false);
    ASSERT_TRUE(StepUntil([] { return !App::Instance()->ChangingScene(); }));
    // The flight keeps a pause after the change as well: nothing at 0.8 seconds, then a start soon
    // after.
    StepSeconds(0.8);
    EXPECT_FALSE(flying());
    EXPECT_TRUE(StepUntil(flying, 1));
}

TEST_F(ProgressionScreens, ASeasonChestIsThatOfThePeakLeagueWhenTheTrophiesFellBelowTheThreshold) {
    auto season = std::make_shared<HandlerResponses::SeasonReset>();
    // The season's peak of 2300 lies above the 1500 trophies that the player has now, so the two
    // lead to different leagues.
    season->currentSeason = HandlerResponses::SeasonReset::CurrentSeason{DateTime::MinValue(), 2300};
    App::PrivateUser()->SetSeasonReset(season);
    App::PrivateUser()->SetTrophies(1500);
    const Ref<SeasonResetPopUp> popup = PopupManager::Instance()->ShowScreen<SeasonResetPopUp>();
    popup->Setup(1500, 1500, 0);
    int peak = 0;
    // Writes the league's index into its second argument.
    SeasonResetPopUp::FindLeagueByTrophy(2300, peak);
    // With a peak league of zero the last check could pass on a value that was never set.
    EXPECT_GT(peak, 0);
    EXPECT_EQ(popup->SeasonChestLeague(), peak);
}

TEST_F(ProgressionScreens, EachProfileLoadKeepsOneSilentSeasonAccept) {
    auto season = std::make_shared<HandlerResponses::SeasonReset>();
    season->currentSeason = HandlerResponses::SeasonReset::CurrentSeason{DateTime::MinValue(), 0};
    App::PrivateUser()->SetSeasonReset(season);
    const Ref<SeasonResetManager> manager = Scenes::FindComponent<SeasonResetManager>();
    ASSERT_TRUE(manager);
    for (int load = 0; load < 3; ++load) {
        // Each call stands for one profile load. It must replace the routine that the load before
        // it started, or three would be waiting and each would accept the season.
        manager->Arm();
        StepFrames(2);
    }
    EXPECT_EQ(manager->RunningSilentRoutines(), 1);
}

TEST_F(ProgressionScreens, ALevelBeyondTheRankTablePlaysNoRankUp) {
    const int ranks = static_cast<int>(GameCatalog::Rules().player.ranks.size());
    // Rank indices end at the table's size minus one, so this one has no entry to read; the screen
    // must still open.
    App::GetAppStateManager()->GoToState(AppState::LevelRoad,
                                         std::make_shared<LevelRoadScreen::LevelUpStateParam>(ranks + 5, nullptr));
    StepFrames(5);
    EXPECT_EQ(State(), AppState::LevelRoad);
    for (const Ref<LevelItemOnRoad>& node : Scenes::FindComponents<LevelItemOnRoad>()) EXPECT_FALSE(node->LevelledUp());
}

TEST_F(ProgressionScreens, ARankUpWaitsForTheLeagueUpThatHomeOpensOnItsReturn) {
    // A won match raised both; the rank-up's delay ran out before home was back.
    App::GetAppStateManager()->GoToState(AppState::Store);
    ASSERT_TRUE(StepUntil([] { return State() == AppState::Store; }));
    App::PrivateUser()->SetLeague(1);
    App::PrivateUser()->SetPendingLeagueUpDisplay(true);
    // The rank goes up while the league-up is still pending, so both want to open a screen.
    App::PrivateUser()->SetRank(1);
    App::GetEventHub()->RankChanged.Raise(1, nullptr);
    // Long enough for the rank-up's own delay to run out, yet it must not pull the player out of
    // the store.
    StepSeconds(1.5);
    EXPECT_EQ(State(), AppState::Store);

    App::GetAppStateManager()->GoToState(AppState::Home);
    std::vector<AppState> seen;
    ASSERT_TRUE(StepUntil([&] {
        // Notes each state once as it is entered, so a level road that opened for a moment between
        // the two would be seen.
        if (seen.empty() || seen.back() != State()) seen.push_back(State());
        return State() == AppState::League;
    }));
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Home, AppState::League}));

    // The league-up has been shown, so this return home is free for the rank-up that was held
    // back.
    App::GetAppStateManager()->GoToState(AppState::Home);
    ASSERT_TRUE(StepUntil([] { return State() == AppState::LevelRoad; }));
    EXPECT_TRUE(Scenes::FindComponent<LevelRoadScreen>()->LevelUpShown());
}

// However long the way home takes after a win that raised both, the league's road comes before the rank's.
TEST_F(ProgressionScreens, ARankUpWaitsForTheLeagueUpOfTheSameWin) {
    User::PrivateProfile& player = *App::PrivateUser();
    App::GetAppStateManager()->GoToState(AppState::Store);
    StepFrames(2);
    // One trophy past the next league's threshold, so the check below finds a real promotion
    // instead of a flag set by hand.
    player.SetTrophies(GameCatalog::Get().FindLeague(player.League() + 1)->Info().requiredElo + 1);
    player.CheckLeagueUp();
    // The score at which the next rank starts; at() throws if the player already has the last
    // rank.
    player.SetScore(GameCatalog::Rules().player.ranks.at(static_cast<size_t>(player.Rank()) + 1).score);
    player.CheckRankUp();
    StepSeconds(1.5);

    App::GetAppStateManager()->GoToState(AppState::Home);
    ASSERT_TRUE(StepUntil([] { return State() == AppState::League; }));
    // Time enough for a rank-up that ignored the league screen to replace it.
    StepSeconds(1.5);
    EXPECT_EQ(State(), AppState::League);
    // Leaves by the back route, not by a direct change to Home, and the waiting rank-up must
    // follow here too.
    App::GetAppStateManager()->GoToPreviousState();
    ASSERT_TRUE(StepUntil([] { return State() == AppState::LevelRoad; }));
    StepFrames(2);
    EXPECT_TRUE(Scenes::FindComponents<LevelRoadScreen>().at(0)->LevelUpShown());
}

// The road opens on the profile's league column, however long the frames that lay it out and whichever visit it is.
TEST_F(ProgressionScreens, TheLeagueRoadOpensOnTheProfilesLeagueAtAnyFrameRate) {
    User::PrivateProfile& player = *App::PrivateUser();
    const int league = 3;
    player.SetLeague(league);
    player.SetTrophies(GameCatalog::Get().FindLeague(league)->Info().requiredElo + 10);
    // The screen is hidden until its state is entered, so inactive objects are searched as well.
    const Ref<LeagueScreen> screen = Scenes::FindComponents<LeagueScreen>(Inactive::Include).at(0);
    const Ref<SceneObject> content = screen->GetObject().Find("Content/Road/Viewport/Content");
    const Ref<SceneObject> column = screen->GetObject().Find("Content/Templates/LeagueItem");
    ASSERT_TRUE(content && column);
    // All offsets below are whole multiples of a column's width: league 3 puts the content at −3
    // widths.
    const float width = LayoutRect::Of(*column).Width();
    // Enters the league state, runs the frames at a chosen length and returns how far the road is
    // scrolled. Thirty frames make 1.5 seconds at 1/20 but only about 0.2 at 1/144, so a position
    // that depended on time or frame rate would differ.
    const auto visit = [&](double frameSeconds, Framework::StateParameter parameter, int frames = 30) {
        App::GetAppStateManager()->GoToState(AppState::League, std::move(parameter));
        for (int frame = 0; frame < frames; ++frame) FrameLoop::Step(frameSeconds);
        EXPECT_EQ(State(), AppState::League);
        return LayoutRect::Of(*content).AnchoredPosition().x;
    };
    // The state has to be left between visits, or the next one would not enter it anew.
    const auto home = [] {
        App::GetAppStateManager()->GoToState(AppState::Home);
        return WaitForHome();
    };
    EXPECT_EQ(visit(1.0 / 20, nullptr), -width * league) << "first visit";
    ASSERT_TRUE(home());
    // A promotion from league 2 to 3 opens on the old column, at −2 widths, although the profile
    // already says 3.
    EXPECT_EQ(visit(1.0 / 144, std::make_shared<LeagueScreen::LeagueUpStateParam>(league, league - 1)),
              -width * (league - 1))
        << "a promotion's visit";

    // The top league's column lies past the road's end: the road opens at its end, without sliding there.
    const int top = static_cast<int>(GameCatalog::Get().Leagues().size()) - 1;
    player.SetLeague(top);
    ASSERT_TRUE(home());
    // Read after two short frames, when a road that slid to its place would still be on its way.
    const float quick = visit(1.0 / 144, nullptr, 2);
    ASSERT_TRUE(home());
    EXPECT_EQ(visit(1.0 / 20, nullptr), quick);
    // The offset is smaller than the top league's full distance, which shows that the road stopped
    // at its end.
    EXPECT_GT(quick, -width * top);
}

TEST_F(ProgressionScreens, ARankWithoutAPictureHidesTheRowsRankImage) {
    const Ref<RankingListItem> row = Scenes::FindComponents<RankingListItem>(Inactive::Include).at(0);
    RankingListItem::Item item;
    item._name = "Ana";
    // One row takes all cases in turn, so the last one also proves that a hidden picture comes
    // back. Ranks below zero or beyond the pictures hide it.
    const std::pair<int, bool> cases[] = {{0, true}, {-1, false}, {999, false}, {1, true}};
    for (const auto& [rank, shown] : cases) {
        item._rank = rank;
        row->Setup(item, false);
        EXPECT_EQ(row->RankShown(), shown) << rank;
    }
}

TEST_F(ProgressionScreens, TheCardStackEmptiesAsTheCardsAreShown) {
    const Ref<Remove3dModelOnCardShown> stack = Spawn<Remove3dModelOnCardShown>();
    for (int card = 0; card < 5; ++card)
        stack->CardObjects.push_back(SceneObject::Create("Card", Ref(&stack->GetObject())));
    const auto hidden = [&] {
        return std::ranges::count_if(stack->CardObjects, [](const auto& card) { return !card->ActiveSelf(); });
    };
    // A call with zero as its second argument hides nothing, as the first entry of the list below
    // confirms.
    stack->RemoveCard(4, 0);
    std::vector<long> seen;
    for (int card = 0; card < 4; ++card) {
        stack->RemoveCard(4, 1);
        seen.push_back(hidden());
    }
    // Five objects stand for four cards, so they cannot go one by one: none with the first, two
    // each with the second and third, and the last with the fourth.
    EXPECT_EQ(seen, (std::vector<long>{0, 2, 4, 5}));
    // The stack is empty by now, and a further call must neither fail nor change it.
    stack->RemoveCard(1, 0);
    EXPECT_EQ(hidden(), 5);
}

TEST_F(ProgressionScreens, ADronesNewItemLookLightsItsBlobsAndHologram) {
    const Ref<DroneAnimated> drone = Spawn<DroneAnimated>();
    const Ref<SceneObject> slot = SceneObject::Create("Slot", Ref(&drone->GetObject()));
    const Ref<MeshRenderer> hologram = slot->AddComponent<MeshRenderer>();
    // Two materials of one shader, so the checks below can tell them apart only by identity.
    const Ref<Material> plain = Material::Create(Shader::Find("Unlit/Color")),
                        shiny = Material::Create(Shader::Find("Unlit/Color"));
    // Two entries, because the look swaps the one at index 1.
    hologram->SetMaterials({plain, plain});
    // The slot's renderer and the lights are set by hand before SetLights, which works on all of
    // them.
    drone->SetItemSlot(slot);
    drone->hologramMaterialNormal = plain;
    drone->hologramMaterialNew = shiny;
    drone->faceBlobLight_New = Spawn<SpriteRenderer>(Ref(&drone->GetObject()));
    drone->floorBlobLight = Spawn<SpriteRenderer>(Ref(&drone->GetObject()));
    drone->SetLights(true);
    EXPECT_TRUE(drone->faceBlobLight_New->Enabled());
    EXPECT_EQ(drone->floorBlobLight->GetColor(), drone->lightColorNew);
    EXPECT_EQ(hologram->SharedMaterial(1), shiny);
    // Switching off has to put the normal material back, not just turn the light off.
    drone->SetLights(false);
    EXPECT_FALSE(drone->faceBlobLight_New->Enabled());
    EXPECT_EQ(hologram->SharedMaterial(1), plain);
}

TEST_F(ProgressionScreens, TheRankUpPopupClosesOnlyOnceItsAnimationAllowsIt) {
    const Ref<RankUpPopup> popup = PopupManager::Instance()->ShowScreen<RankUpPopup>();
    ASSERT_TRUE(popup);
    const Ref<GameRewardData> reward = GameCatalog::Get().RewardsData().front();
    popup->Show(reward);
    // Comes right after Show, while the animation still runs, so the popup ignores it and stays on
    // top.
    popup->GoBack();
    EXPECT_EQ(PopupManager::Instance()->Top(), Ref<PopupWindow>(popup));
    StepSeconds(1.5);
    popup->GoBack();
    EXPECT_TRUE(StepUntil([] { return !PopupManager::Instance()->HasPopup(); }));
}

} // namespace

TEST_F(ProgressionScreens, TheRankingsSayWhenTheSeasonEndsOnlyWhileTheyCountDown) {
    auto season = std::make_shared<HandlerResponses::SeasonReset>();
    // 53.5 hours are 2 days and 5.5 hours. The spare half hour keeps the text at "2d 5h" while the
    // test runs.
    season->currentSeason = HandlerResponses::SeasonReset::CurrentSeason{App::UtcNow() + TimeSpan::FromHours(53.5), 0};
    App::PrivateUser()->SetSeasonReset(season);
    const Ref<TopPlayersLastSeasonItem> header =
        Scenes::FindComponents<TopPlayersLastSeasonItem>(Inactive::Include).at(0);
    const Ref<SceneObject> endsIn = header->GetObject().Find("Current/EndsIn");
    ASSERT_TRUE(endsIn);

    header->Setup(std::nullopt); // no season has ended yet
    // Called directly, so the check does not depend on whether the header is active in the scene.
    header->OnFrame();
    EXPECT_FALSE(endsIn->ActiveSelf());

    header->Setup(TopPlayersLastSeasonItem::TopPlayersLastSeason{{"Ana", 2100}});
    header->OnFrame();
    EXPECT_TRUE(endsIn->ActiveSelf());
    EXPECT_THAT(endsIn->GetComponent<Label>()->Text(), testing::StartsWith("2d 5h"));
}

// An empty list that gives way to another empty one shows no row as it fades out: no trophy count of an older list
// stands beside the reason why nobody is ranked.
TEST_F(ProgressionScreens, TheBestPlayersPanelFadesOutOnlyTheRowsItShowed) {
    const Ref<TopPlayersHome> panel = Scenes::FindComponents<TopPlayersHome>(Inactive::Include).at(0);
    panel->GetObject().SetActive(true);
    // The rows under "Old" show the list that is being replaced.
    const Ref<SceneObject> outgoing = panel->GetObject().Find("Old/Row0");
    ASSERT_TRUE(outgoing);
    // Gives the panel one row with a trophy count, which the next list has to fade out.
    panel->SetupTopPlayersList("TOP PLAYERS", {{.name = "Ana", .elo = 1200}});
    panel->SetupTopClansList("TOP CLANS", {});
    EXPECT_TRUE(outgoing->ActiveSelf()) << "Ana's row fades out";
    // The list going out is empty this time, but the outgoing row is still active from the change
    // before and must be switched off.
    panel->SetupTopClansList("TOP CLANS NEARBY", {});
    EXPECT_FALSE(outgoing->ActiveSelf());
    // The note of the empty list fades out in the row's place.
    EXPECT_TRUE(panel->GetObject().Find("Old/Empty")->ActiveSelf());
}

TEST_F(ProgressionScreens, ALockedVipQuestAtTheRankReachedAsksForVipInstead) {
    const Ref<QuestListBlocked> locked = Scenes::FindComponents<QuestListBlocked>(Inactive::Include).at(0);
    App::PrivateUser()->SetRank(2); // shown as rank 3
    ASSERT_FALSE(App::PrivateUser()->HasVip());
    // The unlock rank is compared with the rank as shown, 3: at 3 or 1 only VIP is missing, at 4
    // the rank comes first even for a VIP quest. Without VIP there is no other reason to give, so
    // the rank stays in the text.
    const struct {
        int unlockRank;
        bool vip;
        const char* text;
    } cases[] = {{3, true, "For VIP members"},
                 {1, true, "For VIP members"},
                 {4, true, "Unlocks at rank 4"},
                 {3, false, "Unlocks at rank 3"}};
    for (const auto& [unlockRank, vip, text] : cases) {
        locked->Setup(unlockRank, vip);
        EXPECT_EQ(locked->Text(), text) << unlockRank << (vip ? " vip" : "");
    }
}

TEST_F(ProgressionScreens, ALeaguesChestsShowTheirCratesEachOnce) {
    const Ref<LeagueChestController> chest = Scenes::FindComponents<LeagueChestController>(Inactive::Include).at(0);
    const Ref<SceneObject> picture = chest->GetObject().Find("Icon");
    ASSERT_TRUE(picture);
    // The same controller shows both chests in turn, so a crate left from the first would be the
    // second child.
    for (const char* key : {"chest/wooden", "chest/gold"}) {
        chest->Setup(Chests().CreateChestItem(ContentKey::IdOf(key)));
        StepFrames(); // the crate it replaces goes at the frame's end
        EXPECT_EQ(picture->Children().size(), 1u) << key;
        EXPECT_TRUE(picture->GetComponentInChildren<CrateAnimator>(Inactive::Include)) << key;
    }
}
