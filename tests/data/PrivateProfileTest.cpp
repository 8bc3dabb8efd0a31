/*
 * Exercises the profile of the signed-in player: rewards, levels, ranks, leagues, daily limits,
 * the tutorial, loadouts and the event hub. Most tests apply a reward or equip an item and collect
 * what the listeners are told, because the order of those calls, and the state the player is in
 * when they come, matter to whoever listens. Thresholds are mostly read from the catalog, so a
 * change of balance does not break the sums. The player starts with 1000 soft and 100 hard
 * currency.
 */
#include "base/JsonMapping.h"
#include "base/Text.h"
#include "core/TutorialSteps.h"
#include "data/EventHub.h"
#include "data/LeagueData.h"
#include "data/SignedInPlayer.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/rewards/GameRewardData.h"
#include "server/api/ItemResponses.h"

namespace {

using testing::ElementsAre;
using User::LoadoutSlots;

struct Profile : PlayerTest {
    // Gives the experience at which a level is reached. The level must exist in the rules, since
    // the result of the search is dereferenced.
    static int XpOf(int level) { return GameCatalog::Rules().player.FindLevel(level)->xp; }
    static const LeagueInfo& League(int number) { return GameCatalog::Get().FindLeague(number)->Info(); }
    const User::Loadout& LoadoutAt(size_t index) const { return *player->GetLoadouts().at(index); }
};

TEST_F(Profile, EveryPartOfARewardApplies) {
    std::string text =
        R"({"currency": {"soft": 50, "hard": 5}, "questChestPoints": {"amount": 4}, "nameChange": {"amount": 1},
        "xp": {"amount": 3}, "weapons": [{"itemId": "weapon/smg", "quantity": 6}],
        "characters": [{"itemId": "hero/chain", "quantity": 7}], "consumables": [{"itemId": "consumable/mine", "quantity": 8}],
        "chests": [{"id": "chest/elite"}], "loadout": {"slot": 1}, "skins": [{"skinId": "skin/pistol-coral"}]})";
    // The text names items by readable keys, while the parser expects ids, so each key is
    // exchanged before parsing.
    for (const char* key : {"weapon/smg", "hero/chain", "consumable/mine", "chest/elite", "skin/pistol-coral"})
        text = Text::Replace(text, key, Id(key).ToString());
    const Reward reward = FromJson<Reward>(Json::Parse(text));

    // The quest list has not arrived yet, which must not cost the rest.
    player->ApplyRewards(reward.Rewards());
    // Hard currency is credited before soft, and each event carries the new total.
    EXPECT_THAT(services->events, ElementsAre("hard 5 to 105", "soft 50 to 1050"));
    // The hash combines the two balances with an exclusive or, so it has to follow both of them.
    EXPECT_EQ(player->StateHash(), 1050 ^ 105);
    // The reward lowers the count of changes used; below zero it stands for a change in credit.
    EXPECT_EQ(player->NameChangesUsed(), -1);
    EXPECT_EQ(player->Xp(), 3);
    EXPECT_EQ(Owned<WeaponDataItem>("weapon/smg")->Amount(), 6);
    EXPECT_EQ(Owned<CharacterDataItem>("hero/chain")->Amount(), 7);
    EXPECT_EQ(Owned<ConsumableDataItem>("consumable/mine")->Amount(), 8);
    EXPECT_EQ(player->GetChestInventory().GetPendingChests().Entries().at(0)->ItemId(), Id("chest/elite"));
    EXPECT_TRUE(Owned<WeaponDataItem>("weapon/pistol")->IsSkinOwned(Id("skin/pistol-coral")));

    player->UpdateProfileQuestChest(player->GetChestInventory().CreateChestItem(Id("chest/quest")));
    player->ApplyRewards(reward.Rewards());
    // The points of the first round were lost for want of a quest chest, not saved up, so this
    // shows 4 and not 8.
    EXPECT_EQ(player->GetQuestList().QuestChest()->currentUnlockPoints, 4);
    // The loadout for slot 1 has been given twice by now; the second time adds nothing.
    EXPECT_EQ(player->GetLoadouts().size(), 2u);
}

TEST_F(Profile, LevelsAreGainedOneAtATimeEachAfterItsPrize) {
    const Ref<GameRewardData> prize = GameCatalog::Get().Rewards().At(Id("prize/level-small"));
    std::vector<std::pair<int, int>> heard;
    // Notes the balance at the moment of the event, which shows whether the prize of that level
    // has already been paid.
    player->LevelChanged.Add(
        [&](int level, Ref<GameRewardData>) { heard.emplace_back(level, player->SoftCurrency()); });
    // One grant crosses three levels. Each must pay and announce itself before the next begins, so
    // the balance heard grows by one prize at a time.
    player->ApplyReward(XpReward(XpOf(3)));
    const int coins = prize->Info().reward.Soft();
    EXPECT_THAT(
        heard, ElementsAre(std::pair(1, 1000 + coins), std::pair(2, 1000 + 2 * coins), std::pair(3, 1000 + 3 * coins)));
}

TEST_F(Profile, ALevelPrizeThatHoldsExperienceEndsAtTheLevelItReaches) {
    // The prize holds exactly the experience between levels 2 and 3. Reaching level 2 therefore
    // starts another gain while the first is still being handled, and each level must still be
    // announced once, in order.
    Recalibrate(*GameCatalog::Get().Rewards().At(Id("prize/video")),
                [](GameRewardInfo& prize) { prize.reward.xp = XpReward(XpOf(3) - XpOf(2)); });
    ChangeRules([](GameInfo& rules) { rules.player.levels.at(2).reward = Id("prize/video"); });
    std::vector<int> heard;
    player->LevelChanged.Add([&](int level, Ref<GameRewardData>) { heard.push_back(level); });
    player->ApplyReward(XpReward(XpOf(2)));
    EXPECT_EQ(player->Level(), 3);
    EXPECT_THAT(heard, ElementsAre(1, 2, 3));
}

TEST_F(Profile, RankUpsAreAnnouncedAgainInTheOrderGained) {
    std::vector<int> heard;
    player->RankChanged.Add([&](int rank, Ref<GameRewardData>) { heard.push_back(rank); });
    player->ApplyReward(ScoreReward(GameCatalog::Rules().player.FindRank(2)->score));
    // Both ranks were announced when the score came in. Each call then repeats one, the oldest
    // first, and the third finds none left and stays silent.
    for (int shown = 0; shown < 3; ++shown) player->ApplyNewRank();
    EXPECT_THAT(heard, ElementsAre(1, 2, 1, 2));
}

TEST_F(Profile, TheLeagueMovesOneStepAndOnlyPastItsThreshold) {
    // The rows build on each other. Meeting the threshold of league 1 exactly is not enough; the
    // trophies of league 3 still move the player up by one league. The demotion limit itself keeps
    // the league, and one trophy less loses it.
    const std::pair<int, int> trophiesAndLeague[] = {{League(1).requiredElo, 0},
                                                     {League(3).requiredElo, 1},
                                                     {League(1).demotedElo, 1},
                                                     {League(1).demotedElo - 1, 0},
                                                     {-30, 0}};
    for (const auto [trophies, league] : trophiesAndLeague) {
        // The reward is a difference, chosen to land on the wanted total. The last row asks for
        // -30, and the total is held at 0.
        player->ApplyReward(EloReward(trophies - player->Trophies()));
        EXPECT_EQ(player->League(), league) << trophies;
    }
    EXPECT_EQ(player->Trophies(), 0);
    // The highest total outlives the later losses, in the statistics as well as in the current
    // season.
    EXPECT_EQ(player->BattleStats().MaxElo(), League(3).requiredElo);
    EXPECT_EQ(player->GetSeasonReset()->currentSeason->maxElo, League(3).requiredElo);
    // The promotion is still waiting to be shown, although the player has since dropped back.
    EXPECT_TRUE(player->PendingLeagueUpDisplay());

    const int start = League(GameCatalog::Rules().global.seasonResetStartLeague).requiredElo;
    // Above the requirement of the starting league half of the surplus is kept, rounded up: 601
    // becomes 301. A total below it is left alone.
    EXPECT_EQ(GameCatalog::Get().TrophiesAfterSeasonReset(start + 601), start + 301);
    EXPECT_EQ(GameCatalog::Get().TrophiesAfterSeasonReset(start - 1), start - 1);
}

TEST_F(Profile, DailyLimitsStartAgainAtMidnight) {
    ChangeRules([](GameInfo& rules) {
        rules.global.victoryRewardDailyLimit = 1;
        rules.ads = {.dailyLimit = 1, .cooldownBetweenViews = 60};
    });
    EXPECT_TRUE(player->ApplyVictorySoftReward(10));
    player->Ads().CountVideo(Clock::UtcNow());
    // The test clock starts at noon, so this stops one second before midnight. The 60-second pause
    // between videos is long over, which leaves the daily limit as the reason for the refusal.
    Wait(12 * 3600 - 1);
    EXPECT_FALSE(player->ApplyVictorySoftReward(10));
    EXPECT_FALSE(player->Ads().CanWatch(Clock::UtcNow()));
    Wait(1);
    EXPECT_TRUE(player->ApplyVictorySoftReward(10));
    EXPECT_TRUE(player->Ads().CanWatch(Clock::UtcNow()));
    EXPECT_EQ(player->SoftCurrency(), 1020);
}

TEST_F(Profile, ATutorialStepGivesItsChestOnceAndSkippingGivesNone) {
    using namespace Constants::TutorialSteps;
    User::TutorialProfile& tutorial = player->Tutorial();
    int finished = 0;
    tutorial.OnFinishedTutorialStep.Add([&] { ++finished; });
    tutorial.FinishTutorialStep(BattleControls, true);
    EXPECT_EQ(player->GetChestInventory().GetChestFromSlot(0)->GetUniqueId(), Id("chest/tutorial-first"));
    // Asks about both steps together, so one unfinished step makes the answer false.
    EXPECT_FALSE(tutorial.IsStepFinished(BattleControls, BattleReal));

    // Empties the slot, so that a second chest from the repeated step or from the skip would be
    // noticed.
    player->GetChestInventory().RemoveChestFromSlot(0);
    tutorial.FinishTutorialStep(BattleControls, true);
    tutorial.SkipAllTutorial();
    EXPECT_TRUE(player->GetChestInventory().IsChestSlotEmpty(0));
    // Each step is announced exactly once: the repetition adds no event, and the skip raises one
    // for each step still open.
    EXPECT_EQ(finished, std::ssize(Steps()));

    User::TutorialStepper& stepper = tutorial.tutorialStepper;
    stepper.Start(MenuUpgradeWeapon);
    // An advance counts only if it names the current position. From 0, the call with 1 is ignored,
    // the first 0 moves on to 1, and the second 0 comes too late.
    for (const int from : {1, 0, 0}) stepper.AdvanceCurrentStep(MenuUpgradeWeapon, from);
    EXPECT_TRUE(stepper.CheckCurrentStep(MenuUpgradeWeapon, {1}));
}

TEST_F(Profile, AnItemTakenFromAnotherLoadoutIsSwapped) {
    const auto marlo = Owned<CharacterDataItem>("hero/rockets"), ondra = Owned<CharacterDataItem>("hero/chain");
    player->ApplyReward(LoadoutReward(1));
    // Loadout 1 has no character to give back, so the move would leave loadout 0 without one. Once
    // ondra stands there, a swap is possible.
    EXPECT_FALSE(player->CanSetItemOnSlotInLoadout(marlo, LoadoutSlots::Character, 1));
    player->SetItemOnSlotInLoadout(ondra, LoadoutSlots::Character, 1);
    EXPECT_TRUE(player->CanSetItemOnSlotInLoadout(marlo, LoadoutSlots::Character, 1));

    std::vector<std::string> heard;
    player->LoadoutChanged.Add([&](int loadout) { heard.push_back(fmt::format("changed {}", loadout)); });
    player->EventItemEquippedInLoadout.Add([&](BaseItem&, int loadout, LoadoutSlots, int from) {
        heard.push_back(fmt::format("to {} from {}", loadout, from));
    });
    player->SetItemOnSlotInLoadout(ondra, LoadoutSlots::Character, 0);
    EXPECT_THAT(player->GetEquippedCharacters(), ElementsAre(ondra, marlo));
    // The loadout that gives the item up is reported first, then the one that receives it, and the
    // equip event comes after both.
    EXPECT_THAT(heard, ElementsAre("changed 1", "changed 0", "to 0 from 1"));

    const auto grenade = LoadoutAt(0).consumables[0], medkit = LoadoutAt(0).consumables[1];
    // Within one loadout the two slots trade places, so the medkit is not in both and the grenade
    // is not lost.
    player->SetItemOnSlotInLoadout(medkit, LoadoutSlots::PowerUp1, 0);
    EXPECT_THAT(LoadoutAt(0).consumables, ElementsAre(medkit, grenade));
}

TEST_F(Profile, ARifleMovedOutOfASecondarySlotLeavesItAndThePrimaryAlone) {
    player->Inventory().Add(Id("weapon/machine-gun"), 1);
    const auto rifle = Owned<WeaponDataItem>("weapon/machine-gun");
    const auto primary = LoadoutAt(0).weapons[0];
    ASSERT_NE(primary, nullptr);
    player->ApplyReward(LoadoutReward(1));
    player->SetItemOnSlotInLoadout(rifle, LoadoutSlots::SecondaryWeapon, 0);

    // The target slot is empty, so nothing comes back in exchange. The rifle must be cleared from
    // the secondary slot it was in; clearing the slot of the kind it moves to would remove the
    // primary weapon of loadout 0.
    player->SetItemOnSlotInLoadout(rifle, LoadoutSlots::PrimaryWeapon, 1);
    EXPECT_THAT(LoadoutAt(0).weapons, ElementsAre(primary, nullptr));
    EXPECT_THAT(LoadoutAt(1).weapons, ElementsAre(rifle, nullptr));
}

TEST_F(Profile, AdviceNamesTheLastBetterWeaponAndASuggestionEquipsIt) {
    EXPECT_EQ(player->GetBetterWeaponAdvice().strongerWeapon, nullptr);
    for (const char* key : {"weapon/smg", "weapon/machine-gun", "weapon/railgun"}) player->Inventory().Add(Id(key), 1);
    Owned<WeaponDataItem>("weapon/smg")->UpgradePart();
    const auto better = player->GetBetterWeaponAdvice().strongerWeapon;
    ASSERT_EQ(better, Owned<WeaponDataItem>("weapon/machine-gun"));

    HandlerResponses::LoadoutResponse suggestion;
    suggestion.weapons.emplace_back().itemId = better->GetUniqueId();
    // The first call changes the loadout and returns true; the second finds the suggestion already
    // in place and returns false. The pistol stays, as the suggestion names one weapon.
    EXPECT_TRUE(player->AutoEquipLoadout(0, suggestion));
    EXPECT_FALSE(player->AutoEquipLoadout(0, suggestion));
    EXPECT_THAT(player->GetEquippedWeapons(), ElementsAre(better, Owned<WeaponDataItem>("weapon/pistol")));
    EXPECT_TRUE(LoadoutAt(0).HasSynergy());
    // Equipping an item also ends its mark as new.
    EXPECT_FALSE(better->IsNew());
    // One request covers all of this; the repeated suggestion sends no other.
    EXPECT_THAT(services->requests, ElementsAre("visualize"));
}

TEST_F(Profile, TheEventHubFollowsWhoeverIsSignedIn) {
    const Ref<EventHub> hub = Spawn<EventHub>();
    std::vector<std::string> heard;
    hub->OnSynchronizationEvent.Add([&] { heard.emplace_back("synchronised"); });
    hub->CurrencyChanged.Add([&](int soft, int) { heard.push_back(fmt::format("coins {}", soft)); });
    hub->LeaguePromoted.Add([&] { heard.emplace_back("promoted"); });
    hub->LeagueChanged.Add([&](int league) { heard.push_back(fmt::format("league {}", league)); });

    hub->RegisterEvents();
    // Registering twice announces the synchronisation twice but must not subscribe twice, or the
    // next coin would be heard double.
    hub->RegisterEvents();
    player->ApplyReward(CurrencyReward(1));
    hub->ProcessDisconnection();
    // Not heard: the disconnection has detached the hub from the player.
    player->ApplyReward(CurrencyReward(1));
    services->player = LogIn();
    // The hub attaches to the player signed in at the time of this call, so it has to come after
    // the replacement. The coin given to the former player next goes unheard.
    hub->RegisterEvents();
    player->ApplyReward(CurrencyReward(1));
    // One trophy above the threshold, as reaching it exactly does not promote. The promotion is
    // heard before the new league.
    services->player->ApplyReward(EloReward(League(1).requiredElo + 1));
    EXPECT_THAT(heard,
                ElementsAre("synchronised", "synchronised", "coins 1001", "synchronised", "promoted", "league 1"));
}

} // namespace
