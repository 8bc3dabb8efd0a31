/*
 * Moves chests through their slots, from filled to timed to opened and emptied, and looks after
 * the daily, free and pending ones. A public opening checks its precondition here and hands the
 * player services a callback; when the answer arrives, the callback runs the matching `Internal`
 * method, which applies the rewards to the profile and changes the chest. Timers live in the
 * chests as `lockedUntil`, so the unlocking set is worked out from the slots at each query and not
 * stored. Slots are filled and emptied through `AddChestToSlot`, which raises the change event.
 */
#include "data/user/ChestInventory.h"

#include "base/Log.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "server/api/Responses.h"

#include <algorithm>

namespace User {
namespace {

PlayerServices& Services() {
    return PlayerServices::Current();
}

bool VipEnabled() {
    return GameCatalog::Rules().featureToggle.vipEnabled;
}

// Also refills the ad accelerations, so a chest that starts, or goes back to not started, has the
// full allowance again.
void SetTimer(ChestDataItem& chest, DateTime end) {
    chest.lockedUntil = end;
    chest.avaiableAdAccelerations = GameCatalog::Rules().ads.accelerationsPerChest;
}

/// Of two unlocking chests, the one that ends later goes back to not started; the lower slot does when they tie.
void DropLater(std::vector<ChestInventory::UnlockingChest>& unlocking) {
    // Needs two entries. With ends at 10:00 and 12:00 the comparison is true and picks index 1;
    // with equal ends it is false and picks index 0, the lower slot, because the list is built in
    // slot order.
    const auto later = unlocking.begin() + (unlocking[0].chest->lockedUntil < unlocking[1].chest->lockedUntil ? 1 : 0);
    SetTimer(*later->chest, DateTime::MinValue());
    unlocking.erase(later);
}

} // namespace

// The slot count is read from the rules once, here. Range checks go by the size of the vector, so
// a later change of the rules does not resize an existing inventory.
ChestInventory::ChestInventory(PrivateProfile& profile)
    : _profile(profile), _slots(static_cast<size_t>(MaxChestSlots())) {}

int ChestInventory::MaxChestSlots() {
    return GameCatalog::Rules().chest.numberOfSlots;
}

ChestInventory::Chest ChestInventory::GetChestFromSlot(int slotIndex) const {
    return InRange(slotIndex) ? _slots[static_cast<size_t>(slotIndex)] : nullptr;
}

int ChestInventory::GetNextEmptyChestSlot() const {
    for (int slot = 0; InRange(slot); ++slot)
        if (IsChestSlotEmpty(slot)) return slot;
    return -1;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be one that the call replaces or removes
void ChestInventory::AddChestToSlot(Chest chestItem, int slotIndex) {
    if (!InRange(slotIndex)) return;
    // Written before the event is raised, so a handler that reads the slot finds the new content.
    _slots[static_cast<size_t>(slotIndex)] = chestItem;
    ChestSlotChanged.Raise(chestItem);
}

std::vector<ChestInventory::UnlockingChest> ChestInventory::GetUnlockingChests() const {
    std::vector<UnlockingChest> unlocking;
    for (int slot = 0; InRange(slot); ++slot)
        if (const Chest chest = GetChestFromSlot(slot); chest && chest->IsUnlocking())
            unlocking.push_back({chest, slot});
    return unlocking;
}

ChestInventory::AdviceChestIndex ChestInventory::GetIdleChestIndex() const {
    int lowest = -1;
    // Going down from the highest slot, the first chest that can open wins, while `lowest` is
    // overwritten at each other chest. With chests that cannot open in slots 0 and 2, it becomes 2
    // and then 0, and 0 is advised unless something is unlocking.
    for (int slot = static_cast<int>(_slots.size()) - 1; slot >= 0; --slot) {
        const Chest chest = GetChestFromSlot(slot);
        if (!chest) continue;
        if (chest->CanOpen()) return {slot, true};
        lowest = slot;
    }
    return {HasUnlockingChest() ? -1 : lowest, false};
}

bool ChestInventory::IsOpeningChest() const {
    const auto isOpening = [](const Chest& chest) { return chest && chest->isOpening; };
    return std::ranges::any_of(_slots, isOpening) || isOpening(_dailyChest) || isOpening(_freeChest);
}

ChestInventory::Chest ChestInventory::CreateChestItem(UniqueId chestId) const {
    const auto& definitions = GameCatalog::Get().Chests();
    // Only logs, so that the id is on record before `At` throws for it.
    if (!definitions.Contains(chestId)) Log::Error("Chest id not found {}", chestId);
    auto chest = std::make_shared<ChestDataItem>(definitions.At(chestId), _profile.League());
    chest->SetIsNew(true);
    chest->SetAmount(1);
    return chest;
}

ChestInventory::Chest ChestInventory::NextChestFromCycle() const {
    const std::vector<UniqueId>& cycle = GameCatalog::Rules().chest.chestCycle;
    // Must come before the remainder below, which is undefined for a size of zero.
    if (cycle.empty()) throw Error(ErrorKind::InvalidOperation, "The chest cycle is empty");
    // The count of received chests is the position in the cycle: with 9 received and a cycle of 4,
    // 9 % 4 picks index 1. Nothing is advanced here, so asking again gives the same kind of chest.
    return CreateChestItem(cycle[static_cast<size_t>(_profile.NumberOfReceivedChests()) % cycle.size()]);
}

ChestInventory::Chest ChestInventory::AddNextChestFromCycle() {
    const int slot = GetNextEmptyChestSlot();
    // Leaves before the count moves, so a victory with full slots does not use up a place in the
    // cycle.
    if (slot == -1) return nullptr;
    // Has to be made before the count goes up, or the cycle would skip a chest.
    Chest chest = NextChestFromCycle();
    _profile.SetNumberOfReceivedChests(_profile.NumberOfReceivedChests() + 1);
    AddChestToSlot(chest, slot);
    Services().ChestReceived(*chest);
    return chest;
}

void ChestInventory::SetupFreeChest(Chest chest) {
    if (chest) chest->owner = _profile;
    _freeChest = std::move(chest);
}

void ChestInventory::AddDailyChestUnlockPoints(int points) {
    if (_dailyChest) _dailyChest->UpdateUnlockPoints(points);
}

Framework::TaskPtrOf<bool> ChestInventory::StartUnlockingChestSlot(int slotIndex) {
    // The timer is set before the request goes out, unlike an opening, which changes the inventory
    // only once its answer is there.
    if (!StartUnlockingInternal(slotIndex)) return Framework::ActionTaskOf<bool>::Cancelled();
    return Services().StartUnlockingChestSlot(slotIndex);
}

bool ChestInventory::StartUnlockingInternal(int slotIndex) {
    const Chest chest = GetChestFromSlot(slotIndex);
    // A chest that runs, waits or is ready keeps its timer: starting it again would push its end back.
    if (!chest || chest->IsStarted()) return false;
    std::vector<UnlockingChest> unlocking = GetUnlockingChests();
    if (!unlocking.empty()) {
        // One chest may wait behind the running one, and only a VIP's. A refused start changes nothing: the server
        // hears nothing of it, so a former VIP's waiting chest keeps its place on both sides.
        if (!VipEnabled() || !_profile.HasVip() || unlocking.size() > 2) return false;
        // Of two, the later goes back to not started and this one waits in its place.
        if (unlocking.size() == 2) DropLater(unlocking);
    }
    // A chest that waits gets an end that includes its wait. If the running one ends at 12:00 and
    // this one takes 7200 seconds, it ends at 14:00; a third chest counts from the same 12:00,
    // since the later of the two has just been dropped.
    const DateTime start = unlocking.empty() ? Services().UtcNow() : Require(unlocking[0].chest->lockedUntil);
    SetTimer(*chest, start.AddSeconds(chest->UnlockTime()));
    Services().StartUnlockingChest(*chest);
    ChestSlotChanged.Raise(chest);
    return true;
}

// The callbacks given to this capture a plain `this`, which is valid only because `self` is tested
// before they run. An answer without a reward leaves the chest as it was.
PlayerServices::OnOpened ChestInventory::WhenRewarded(std::function<void(const Reward&)> open) {
    return [self = Ref(this), open = std::move(open)](const PlayerServices::Answer& answer) {
        if (self && answer && answer->reward) open(*answer->reward);
    };
}

ChestInventory::OpeningTask ChestInventory::UnlockChestSlot(int slotIndex, int localCost) {
    // Does not ask for `CanOpen`, as the other openings do: this one is for a chest whose time is
    // not up.
    if (!GetChestFromSlot(slotIndex)) return PlayerServices::Refused();
    return Services().UnlockChestSlot(slotIndex, localCost, WhenRewarded([this, slotIndex](const Reward& reward) {
                                          OpenUnlockedChestSlotInternal(slotIndex, reward);
                                      }));
}

ChestInventory::OpeningTask ChestInventory::OpenChestSlot(int slotIndex) {
    const Chest chest = GetChestFromSlot(slotIndex);
    if (!chest || !chest->CanOpen()) return PlayerServices::Refused();
    return Services().OpenChestSlot(
        slotIndex, WhenRewarded([this, slotIndex](const Reward& reward) { OpenChestSlotInternal(slotIndex, reward); }));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be one that the call removes
ChestInventory::OpeningTask ChestInventory::OpenPendingChest(PendingChests::Entry pending) {
    if (!_pendingChests.Contains(pending)) return PlayerServices::Refused();
    // Does not use `WhenRewarded`, because the entry has to go even when the answer brings no
    // reward.
    return Services().OpenPendingChest(pending, [self = Ref(this), pending](const PlayerServices::Answer& answer) {
        if (self) self->OpenPendingChestSlotInternal(pending, answer);
    });
}

ChestInventory::OpeningTask ChestInventory::OpenDailyChest() {
    if (!_dailyChest || !_dailyChest->CanOpen()) return PlayerServices::Refused();
    return Services().OpenDailyChest(WhenRewarded([this](const Reward& reward) { OpenDailyChestInternal(reward); }));
}

ChestInventory::OpeningTask ChestInventory::OpenFreeChest() {
    if (!_freeChest || !_freeChest->CanOpen()) return PlayerServices::Refused();
    return Services().OpenFreeChest(WhenRewarded([this](const Reward& reward) { OpenFreeChestInternal(reward); }));
}

void ChestInventory::OpenUnlockedChestSlotInternal(int slotIndex, const Reward& reward) {
    // The opened chest must leave its slot first, so that the list below holds only what is left.
    OpenChestSlotInternal(slotIndex, reward);
    const std::vector<UnlockingChest> unlocking = GetUnlockingChests();
    if (!VipEnabled() || unlocking.size() != 1) return;
    ChestDataItem& next = *unlocking[0].chest;
    // Only a chest that was waiting has more time left than its own unlock time. With 2 hours left
    // on the opened chest and 3 of its own, it shows 5 and is cut to 3 from now; a chest already
    // running is left alone. The end is set directly and not through `SetTimer`, which would
    // refill the ad accelerations.
    if (next.RemainingTimeToUnlock().TotalSeconds() > next.UnlockTime())
        next.lockedUntil = Services().UtcNow().AddSeconds(next.UnlockTime());
}

void ChestInventory::OpenChestSlotInternal(int slotIndex, const Reward& reward) {
    // The services are told while the chest is still in its slot. If the slot is empty by the time
    // the answer comes, the rewards are applied all the same.
    if (const Chest chest = GetChestFromSlot(slotIndex)) Services().OpenChest(*chest, reward);
    _profile.ApplyRewards(reward.Rewards());
    RemoveChestFromSlot(slotIndex);
}

void ChestInventory::OpenPendingChestSlotInternal(const PendingChests::Entry& pending,
                                                  const PlayerServices::Answer& answer) {
    _pendingChests.Remove(pending);
    if (answer && answer->reward) _profile.ApplyRewards(answer->reward->Rewards());
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, since it may be one that the call replaces or removes
void ChestInventory::OpenAccumulated(Chest chest, const Reward& reward) {
    Services().OpenChest(Require(chest), reward);
    _profile.ApplyRewards(reward.Rewards());
    // The chest stays where it is and is updated for its next round, where a slot would be
    // emptied.
    chest->UpdateAfterOpen();
}

} // namespace User
