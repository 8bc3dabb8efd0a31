#pragma once
#include "data/PlayerServices.h"
#include "data/user/PendingChests.h"

namespace User {

/// A player's chest slots, daily and free chest, and pending chests.
///
/// A request whose precondition fails sends nothing, changes nothing and returns a cancelled task. An opening changes
/// the inventory when its answer arrives, before its task completes. The operations ending in `Internal` are those
/// changes without the request, and the back end makes the same ones.
class ChestInventory final : public Tracked {
public:
    using Chest = std::shared_ptr<ChestDataItem>;
    using OpeningTask = PlayerServices::OpeningTask;

    struct UnlockingChest {
        Chest chest;
        int chestSlot;
    };
    struct AdviceChestIndex {
        /// -1 when there is nothing to advise.
        int chestIndex = -1;
        bool hasOpenChest = false;
    };

    explicit ChestInventory(PrivateProfile& profile);

    /// The chest that was put into a slot or began to unlock; null when a slot was emptied.
    Event<Chest> ChestSlotChanged;
    Event<int> ChestSlotHighlight;

    static int MaxChestSlots();

    /// An index out of range holds no chest, is not empty either, and is left alone by every change.
    Chest GetChestFromSlot(int slotIndex) const;
    bool IsChestSlotEmpty(int slotIndex) const { return InRange(slotIndex) && !GetChestFromSlot(slotIndex); }
    /// The lowest, or -1.
    int GetNextEmptyChestSlot() const;
    bool HasEmptyChestSlot() const { return GetNextEmptyChestSlot() != -1; }
    /// Replaces what the slot held.
    void AddChestToSlot(Chest chestItem, int slotIndex);
    void RemoveChestFromSlot(int slotIndex) { AddChestToSlot(nullptr, slotIndex); }

    /// A chest that waits behind another counts as unlocking.
    std::vector<UnlockingChest> GetUnlockingChests() const;
    bool HasUnlockingChest() const { return UnlockingChestAmount() > 0; }
    int UnlockingChestAmount() const { return static_cast<int>(GetUnlockingChests().size()); }
    /// The highest slot that can open; else, while nothing unlocks, the lowest that could start.
    AdviceChestIndex GetIdleChestIndex() const;
    bool IsOpeningChest() const;
    void RaiseChestSlotHighlight(int chestSlot) const { ChestSlotHighlight.Raise(chestSlot); }

    /// In the player's league. Throws `KeyNotFound` for an unknown id.
    Chest CreateChestItem(UniqueId chestId) const;
    /// What the next victory gives.
    Chest NextChestFromCycle() const;
    /// Puts that into the lowest empty slot and moves the cycle on. Null when the slots are full.
    Chest AddNextChestFromCycle();

    void SetupDailyChest(Chest chest) { _dailyChest = std::move(chest); }
    void SetupFreeChest(Chest chest);
    const Chest& GetDailyChest() const { return _dailyChest; }
    const Chest& GetFreeChest() const { return _freeChest; }
    void AddDailyChestUnlockPoints(int points);
    PendingChests& GetPendingChests() { return _pendingChests; }
    const PendingChests& GetPendingChests() const { return _pendingChests; }

    /// One chest unlocks at a time. A VIP may have a second waiting, and a third takes the place of the one that ends
    /// later.
    Framework::TaskPtrOf<bool> StartUnlockingChestSlot(int slotIndex);
    /// The caller takes `localCost` from the wallet after a successful answer.
    OpeningTask UnlockChestSlot(int slotIndex, int localCost);
    OpeningTask OpenChestSlot(int slotIndex);
    OpeningTask OpenPendingChest(PendingChests::Entry pending);
    OpeningTask OpenDailyChest();
    OpeningTask OpenFreeChest();

    /// False when it is refused.
    bool StartUnlockingInternal(int slotIndex);
    /// Also lets a chest that waited behind it run from now.
    void OpenUnlockedChestSlotInternal(int slotIndex, const Reward& reward);
    void OpenChestSlotInternal(int slotIndex, const Reward& reward);
    void OpenDailyChestInternal(const Reward& reward) { OpenAccumulated(_dailyChest, reward); }
    void OpenFreeChestInternal(const Reward& reward) { OpenAccumulated(_freeChest, reward); }
    /// The entry leaves the pending set whatever the answer holds.
    void OpenPendingChestSlotInternal(const PendingChests::Entry& pending, const PlayerServices::Answer& answer);

private:
    bool InRange(int slotIndex) const { return slotIndex >= 0 && slotIndex < std::ssize(_slots); }
    void OpenAccumulated(Chest chest, const Reward& reward);
    /// Runs `open` for an answer that has a reward, if this inventory still exists by then.
    PlayerServices::OnOpened WhenRewarded(std::function<void(const Reward&)> open);

    PrivateProfile& _profile;
    std::vector<Chest> _slots;
    Chest _dailyChest, _freeChest;
    PendingChests _pendingChests;
};

} // namespace User
