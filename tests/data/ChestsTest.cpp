/*
 * Exercises the player's chests: the free and daily ones that accumulate, the slots filled after
 * victories, the pending list and the clan chest. The fixture supplies a fixed reward as the
 * answer to an opening, and the tests move the clock with Wait and then compare unlock times,
 * coins and the requests sent. A start or opening that is not allowed comes back as a cancelled
 * task rather than an exception, so most checks look at the state of that task.
 */
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/SignedInPlayer.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"

namespace {

using testing::ElementsAre;

struct Chests : PlayerTest {
    Chests() {
        services->chestReward = std::make_shared<Reward>();
        // Seven coins per opening make the balance a counter: from the starting 1000, one opening
        // gives 1007 and three give 1021.
        services->chestReward->currency = CurrencyReward(7, 0);
    }

    static void SetVipSwitch(bool on) {
        ChangeRules([&](GameInfo& rules) { rules.featureToggle.vipEnabled = on; });
    }
    void MakeVip() { player->SetVipEndingDate(Clock::UtcNow().AddDays(30)); }
    std::shared_ptr<ChestDataItem> Put(std::string_view key, int slot) {
        inventory.AddChestToSlot(inventory.CreateChestItem(Id(key)), slot);
        return inventory.GetChestFromSlot(slot);
    }

    User::ChestInventory& inventory = player->GetChestInventory();
};

TEST_F(Chests, FreeChestsAccumulateUpToTheCap) {
    SetVipSwitch(false);
    const ChestDataItem& chest = *inventory.GetFreeChest();
    EXPECT_FALSE(inventory.OpenFreeChest()->IsFaulted());
    Wait(chest.UnlockTime() / 2);
    EXPECT_EQ(chest.RemainingTimeToUnlock().TotalSeconds(), chest.UnlockTime() / 2);
    EXPECT_TRUE(inventory.OpenFreeChest()->IsCancelled());

    Wait(10 * chest.UnlockTime());
    // Ten unlock times have passed, yet no more than two chests are kept for a player without the
    // VIP extra.
    EXPECT_EQ(chest.CurrentAccumulated(), 2);
    inventory.OpenFreeChest();
    inventory.OpenFreeChest();
    // The time spent at the cap is not credited: after both chests are taken, the countdown starts
    // from its full length.
    EXPECT_EQ(chest.RemainingTimeToUnlock().TotalSeconds(), chest.UnlockTime());
    EXPECT_EQ(player->SoftCurrency(), 1021);
}

TEST_F(Chests, TheExtraFreeChestIsForVipsOnly) {
    const ChestDataItem& chest = *inventory.GetFreeChest();
    inventory.OpenFreeChest();
    // One chest is left, but it is the extra one, so it stays shut until the player is a VIP. The
    // countdown runs on in the meantime.
    EXPECT_EQ(chest.CurrentAccumulated(), 1);
    EXPECT_FALSE(chest.CanOpen());
    Wait(100);
    EXPECT_EQ(chest.RemainingTimeToUnlock().TotalSeconds(), chest.UnlockTime() - 100);
    MakeVip();
    EXPECT_TRUE(chest.CanOpen());
}

TEST_F(Chests, TheDailyChestKeepsThePointsOfTheChestThatRemains) {
    SetVipSwitch(false);
    ChestDataItem& chest = *inventory.GetDailyChest();
    // A lock that ended days ago does not open the daily chest; it also needs its points. The 1000
    // points added next are cut to what two chests cost.
    chest.lockedUntil = Clock::UtcNow().AddDays(-5);
    EXPECT_TRUE(inventory.OpenDailyChest()->IsCancelled());
    inventory.AddDailyChestUnlockPoints(1000);
    EXPECT_EQ(chest.currentUnlockPoints, 2 * chest.UnlockPoints());

    inventory.OpenDailyChest();
    EXPECT_EQ(chest.CurrentAccumulated(), 1);
    // An opening spends the points of one chest, not the whole store.
    EXPECT_EQ(chest.currentUnlockPoints, chest.UnlockPoints());
}

TEST_F(Chests, VictoriesFillTheSlotsFromTheCycle) {
    ChangeRules(
        [](GameInfo& rules) { rules.chest.chestCycle = {Id("chest/wooden"), Id("chest/steel"), Id("chest/gold")}; });
    // The count picks the place in the cycle: 7 modulo 3 is 1, the second entry, which is steel.
    player->SetNumberOfReceivedChests(7);
    player->SetLeague(3);
    const auto chest = inventory.AddNextChestFromCycle();
    EXPECT_EQ(chest->GetUniqueId(), Id("chest/steel"));
    EXPECT_EQ(chest->Items().league, 3);

    // Ends when no slot is free and null is returned. That last call must not count as a received
    // chest, so the total grows by exactly the number of slots.
    while (inventory.AddNextChestFromCycle()) {
    }
    EXPECT_EQ(player->NumberOfReceivedChests(), 7 + User::ChestInventory::MaxChestSlots());
    EXPECT_THROW(inventory.CreateChestItem(Id("weapon/smg")), Error);
}

TEST_F(Chests, ASlotChestUnlocksAloneAndThenOpens) {
    const auto first = Put("chest/wooden", 1);
    Put("chest/steel", 3);
    // Of the idle chests in slots 1 and 3, the lower slot is named.
    EXPECT_EQ(inventory.GetIdleChestIndex().chestIndex, 1);
    EXPECT_TRUE(inventory.OpenChestSlot(1)->IsCancelled());
    EXPECT_TRUE(inventory.StartUnlockingChestSlot(0)->IsCancelled());
    EXPECT_TRUE(inventory.StartUnlockingChestSlot(1)->Valid());
    const auto end = first->lockedUntil;
    // Slot 1 is already running, and slot 3 has to wait because a player without VIP unlocks one
    // chest at a time. Neither call may move the end of the running one.
    for (const int slot : {1, 3}) EXPECT_TRUE(inventory.StartUnlockingChestSlot(slot)->IsCancelled()) << slot;
    EXPECT_EQ(first->lockedUntil, end);
    // The chest in slot 3 is still idle, but -1 says that none can be started now.
    EXPECT_EQ(inventory.GetIdleChestIndex().chestIndex, -1);

    Wait(first->UnlockTime() - 1);
    // The last remaining second still costs 1; the price does not round down to nothing.
    EXPECT_EQ(first->UnlockNowCost(), 1);
    Wait(1);
    EXPECT_TRUE(inventory.GetIdleChestIndex().hasOpenChest);
    EXPECT_TRUE(inventory.StartUnlockingChestSlot(1)->IsCancelled());
    inventory.OpenChestSlot(1);
    EXPECT_TRUE(inventory.IsChestSlotEmpty(1));
    EXPECT_EQ(player->SoftCurrency(), 1007);
    // The refused calls above left no request behind.
    EXPECT_THAT(services->requests, ElementsAre("startunlocking 1", "open"));
}

TEST_F(Chests, AVipQueuesOneChestWhichAThirdReplaces) {
    MakeVip();
    const auto running = Put("chest/steel", 2), queued = Put("chest/gold", 0), third = Put("chest/wooden", 1);
    inventory.StartUnlockingChestSlot(2);
    inventory.StartUnlockingChestSlot(0);
    // The queued chest starts when the running one ends, so its own unlock time is added to that
    // end and not to the present.
    EXPECT_EQ(queued->lockedUntil, running->lockedUntil->AddSeconds(queued->UnlockTime()));
    const auto queuedEnd = queued->lockedUntil;
    for (const int slot : {2, 0}) EXPECT_TRUE(inventory.StartUnlockingChestSlot(slot)->IsCancelled()) << slot;
    EXPECT_EQ(queued->lockedUntil, queuedEnd);
    // The price covers the queued chest's own unlock time, without the wait for the one ahead of
    // it.
    EXPECT_EQ(queued->UnlockNowCost(), player->GetSkipDeliveryCost(TimeSpan::FromSeconds(queued->UnlockTime())));

    inventory.StartUnlockingChestSlot(1);
    EXPECT_FALSE(queued->IsStarted());
    EXPECT_EQ(third->lockedUntil, running->lockedUntil->AddSeconds(third->UnlockTime()));

    // Finishing the running chest early pulls the waiting one forward: it starts now and has just
    // its own time left.
    inventory.UnlockChestSlot(2, 30);
    EXPECT_EQ(third->RemainingTimeToUnlock().TotalSeconds(), third->UnlockTime());
}

// The server hears nothing of a refused start, so it must change nothing here either: a former VIP's waiting chest
// keeps its place and runs once the one ahead of it is done.
TEST_F(Chests, ARefusedStartLeavesTheQueueOfAFormerVip) {
    MakeVip();
    const auto running = Put("chest/steel", 0), queued = Put("chest/gold", 1), third = Put("chest/wooden", 2);
    inventory.StartUnlockingChestSlot(0);
    inventory.StartUnlockingChestSlot(1);
    player->SetVipEndingDate(Clock::UtcNow());
    const auto end = queued->lockedUntil;
    // A stop followed by a new start could leave the same end time. This count is set by hand so
    // that such a restart can show in it as well.
    queued->avaiableAdAccelerations = 0;
    // Forgets the two accepted starts, so that the list shows what the refused one sends.
    services->requests.clear();

    EXPECT_TRUE(inventory.StartUnlockingChestSlot(2)->IsCancelled());
    EXPECT_EQ(queued->lockedUntil, end);
    EXPECT_EQ(queued->avaiableAdAccelerations, 0);
    EXPECT_FALSE(third->IsStarted());
    EXPECT_THAT(inventory.GetUnlockingChests(), testing::SizeIs(2));
    EXPECT_TRUE(services->requests.empty());

    Wait(running->UnlockTime());
    inventory.OpenChestSlot(0);
    // The waiting chest began at the moment the first one ended, so none of its time has passed
    // yet.
    EXPECT_EQ(queued->RemainingTimeToUnlock().TotalSeconds(), queued->UnlockTime());
}

// With no reward in the answer, the slot keeps its chest while the pending list loses the one
// opened. Two equal chests are pending, so the count of 1 shows that a single entry went, and the
// same entry cannot be opened twice.
TEST_F(Chests, AnAnswerWithoutARewardTakesOnlyAPendingChest) {
    services->chestReward = nullptr;
    player->ApplyReward(ChestReward(Id("chest/supply")));
    player->ApplyReward(ChestReward(Id("chest/supply")));
    const auto pending = inventory.GetPendingChests().Entries().at(0);
    Put("chest/wooden", 0);

    inventory.UnlockChestSlot(0, 1);
    inventory.OpenPendingChest(pending);
    EXPECT_FALSE(inventory.IsChestSlotEmpty(0));
    EXPECT_EQ(inventory.GetPendingChests().Count(), 1);
    EXPECT_TRUE(inventory.OpenPendingChest(pending)->IsCancelled());
}

TEST_F(Chests, TheClanChestGoesByItsLevel) {
    GameInfo::GameClan::ClanChest rules{.requiredKills = {10, 25, 50}};
    // Levels count from 0, and -1 means that the first threshold is not reached. 49 kills pass 25
    // but not 50, which gives 1; anything above the last threshold stays at 2.
    for (const auto [kills, level] : {std::pair{9, -1}, {10, 0}, {49, 1}, {500, 2}})
        EXPECT_EQ(rules.GetLevelForKill(kills), level);
    const DateTime wednesday(2030, 3, 6, 12);
    // Days count from Sunday as 0. The start day itself, already at noon, leads to the following
    // week; Monday is five days ahead.
    EXPECT_EQ(rules.NextStartOf(3, wednesday), DateTime(2030, 3, 13));
    EXPECT_EQ(rules.NextStartOf(1, wednesday), DateTime(2030, 3, 11));

    const auto chest = inventory.CreateChestItem(Id("chest/clan"));
    // The title counts from 1, so level 2 is shown as 3.
    chest->level = 2;
    EXPECT_EQ(chest->Title(), "Clan Crate 3");
    EXPECT_EQ(chest->Items().level, 2);
}

} // namespace
