// The chest slots, the daily and free chests, and the chests that wait outside the slots.

#include "backend/progression/ChestRoll.h"
#include "backend/server/Operator.h"
#include "base/Format.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/ChestDataItem.h"
#include "server/api/Responses.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

using User::ChestInventory;
using User::PrivateProfile;
using Chest = ChestInventory::Chest;

/// How far the client's clock may lag behind ours when it prices an early opening.
constexpr int PriceSlackSeconds = 10;
// Bounds a single daily-points command: 100,000 is still accepted, 100,001 is refused.
constexpr int MaxGrantedPoints = 100'000;

// Each handler below that opens a chest answers through here. The response holds its reward by
// shared pointer, so the caller's local reward is copied into a new one.
Json Opened(const Reward& reward) {
    return ToJson(HandlerResponses::OpenChestResponse{{"200"}, std::make_shared<Reward>(reward)});
}

// Valid slots run from 0 to MaxChestSlots() - 1. Handlers take the index from here before they
// touch the inventory, so a bad number is refused before any lookup.
int SlotOf(Request& request) {
    const int slot = request.Argument<int>("slot");
    Demand(slot >= 0 && slot < ChestInventory::MaxChestSlots(), "There is no such slot");
    return slot;
}

// Callers may dereference the result without a null check, since an empty slot ends the request
// here as NotFound.
Chest ChestIn(Request& request, int slot) {
    const Chest chest = request.Caller().Profile().GetChestInventory().GetChestFromSlot(slot);
    Demand(chest != nullptr, "That slot is empty", Refusal::NotFound);
    return chest;
}

/// The prices that a client may have seen in the last moments, since its clock and ours differ a little.
bool IsFairPrice(const ChestDataItem& chest, int gems) {
    // A tutorial chest has one price, zero, however much time is left.
    if (chest.Type() == ChestType::Tutorial) return gems == 0;
    const GameInfo::GlobalInfo& global = GameCatalog::Rules().global;
    // The time is capped at the chest's full wait, so neither bound below prices more than a whole
    // unlock.
    const TimeSpan remaining = std::min(chest.RemainingTimeToUnlock(), TimeSpan::FromSeconds(chest.UnlockTime()));
    const TimeSpan slack = TimeSpan::FromSeconds(PriceSlackSeconds);
    // With 100 seconds left of 3600, the accepted prices run from the cost of 90 seconds to that
    // of 110. With 4 seconds left, the lower bound uses zero rather than -6. The range holds
    // together only while SkipCost does not fall as the time grows.
    const int least = global.SkipCost(std::max(TimeSpan(), remaining - slack));
    const int most = global.SkipCost(std::min(remaining + slack, TimeSpan::FromSeconds(chest.UnlockTime())));
    return gems >= least && gems <= most;
}

// The handlers share one order: find the chest, check everything that may refuse, roll the reward,
// and only then change the inventory. The rolled reward is both what the player gets and what the
// answer shows, so it must be rolled once and passed on.
class Chests final : public Service {
public:
    explicit Chests(Server& server) : _server(server) {
        using Access = Server::Access;
        server.Serve(MetagameRoutes::StartUnlockingChestSlotRoute, Access::LoggedIn, this, &Chests::StartUnlocking);
        server.Serve(MetagameRoutes::UnlockChestSlotRoute, Access::LoggedIn, this, &Chests::OpenEarly);
        server.Serve(MetagameRoutes::OpenChestSlotRoute, Access::LoggedIn, this, &Chests::Open);
        server.Serve(MetagameRoutes::ApplyAdsReduceTimeRoute, Access::LoggedIn, this, &Chests::ReduceTime);
        server.Serve(MetagameRoutes::OpenDailyChestRoute, Access::LoggedIn, this, &Chests::OpenDaily);
        server.Serve(MetagameRoutes::OpenFreeChestRoute, Access::LoggedIn, this, &Chests::OpenFree);
        server.Serve(MetagameRoutes::OpenPendingChestRoute, Access::LoggedIn, this, &Chests::OpenPending);
        Operator::AddCommand(
            server, "daily-points PLAYER AMOUNT", [&server](Request& request, const Operator::Arguments& words) {
                // Text that is not a number gives no value and is refused together with zero,
                // negative and too large amounts, before any player is changed.
                const std::optional<int> amount = TryParseInt(words.at(1));
                Demand(amount && *amount > 0 && *amount <= MaxGrantedPoints, "The amount must be a positive number");
                for (Player* player : Operator::PlayersNamed(request, words.at(0))) {
                    player->Profile().GetChestInventory().AddDailyChestUnlockPoints(*amount);
                    // The kick waits for the commit, so nobody is dropped before the new points
                    // are stored. The lambda copies the id because it runs later and should not
                    // rely on the Player pointer.
                    request.AfterCommit([&server, id = player->Id()] { server.Kick(id); });
                }
                return std::string("Done");
            });
    }

private:
    Reward Roll(const ChestDataItem& chest, const PrivateProfile& profile) const {
        return RollChest(chest, profile, _server.Rules());
    }

    Json StartUnlocking(Request& request) {
        ChestInventory& chests = request.CallerInSync().Profile().GetChestInventory();
        const int slot = SlotOf(request);
        // The chest itself is not needed here. The call makes an empty slot answer NotFound
        // instead of the Forbidden below.
        ChestIn(request, slot);
        Demand(chests.StartUnlockingInternal(slot), "That chest cannot start unlocking now", Refusal::Forbidden);
        return Request::Done();
    }

    // Opens a chest before its time for gems. The client names the price it showed to the player,
    // and the server checks it instead of setting its own.
    Json OpenEarly(Request& request) {
        PrivateProfile& profile = request.CallerInSync().Profile();
        const int slot = SlotOf(request);
        const Chest chest = ChestIn(request, slot);
        const int gems = request.Argument<int>("gems");
        Demand(IsFairPrice(*chest, gems), "That is not the chest's price");
        // Price and balance are both checked before the debit, so a refusal leaves the wallet as
        // it was.
        Demand(profile.Wallet().HasEnoughHardCurrency(gems), "The player cannot pay that", Refusal::Forbidden);
        // The charge is the amount that the client sent, which may differ slightly from the cost
        // at this very moment.
        profile.Wallet().DebitHardCurrency(gems);
        const Reward reward = Roll(*chest, profile);
        // The inventory receives the reward together with the slot, so there is no ApplyRewards
        // call here, unlike in OpenPending.
        profile.GetChestInventory().OpenUnlockedChestSlotInternal(slot, reward);
        return Opened(reward);
    }

    Json Open(Request& request) {
        PrivateProfile& profile = request.CallerInSync().Profile();
        const int slot = SlotOf(request);
        const Chest chest = ChestIn(request, slot);
        // This check separates the free opening from OpenEarly: no gems are asked, so the chest
        // must already be openable.
        Demand(chest->CanOpen(), "That chest is still locked", Refusal::Forbidden);
        const Reward reward = Roll(*chest, profile);
        profile.GetChestInventory().OpenChestSlotInternal(slot, reward);
        return Opened(reward);
    }

    Json ReduceTime(Request& request) {
        const Chest chest = ChestIn(request, SlotOf(request));
        // Both conditions are needed: a chest whose unlocking has not begun is refused even with
        // accelerations left, and so is a running one that has none.
        Demand(chest->IsUnlocking() && chest->avaiableAdAccelerations >= 1, "That chest cannot be shortened",
               Refusal::Forbidden);
        chest->AccelerateWithAd();
        return Request::Done();
    }

    Json OpenDaily(Request& request) {
        PrivateProfile& profile = request.CallerInSync().Profile();
        const Chest& chest = profile.GetChestInventory().GetDailyChest();
        // The first half guards against a missing chest, which must be tested before CanOpen is
        // called on it.
        Demand(chest && chest->CanOpen(), "The daily chest is not ready", Refusal::Forbidden);
        // The reward is rolled while the chest is still in place. Nothing reads the chest after
        // the inventory call below, which may change what the reference shows.
        const Reward reward = Roll(*chest, profile);
        profile.GetChestInventory().OpenDailyChestInternal(reward);
        return Opened(reward);
    }

    Json OpenFree(Request& request) {
        PrivateProfile& profile = request.CallerInSync().Profile();
        const Chest& chest = profile.GetChestInventory().GetFreeChest();
        Demand(chest && chest->CanOpen(), "The free chest is not ready", Refusal::Forbidden);
        const Reward reward = Roll(*chest, profile);
        profile.GetChestInventory().OpenFreeChestInternal(reward);
        return Opened(reward);
    }

    // Opens a chest that waits outside the slots. It has no timer to check, so holding it is
    // enough.
    Json OpenPending(Request& request) {
        PrivateProfile& profile = request.CallerInSync().Profile();
        ChestInventory& chests = profile.GetChestInventory();
        const UniqueId id = request.Argument<UniqueId>("chestId");
        // This is a copy of the list, so the iterator found in it stays valid while Remove changes
        // the inventory's own entries.
        const std::vector<PendingChests::Entry> entries = chests.GetPendingChests().Entries();
        const auto pending =
            std::ranges::find_if(entries, [id](const PendingChests::Entry& entry) { return entry->ItemId() == id; });
        Demand(pending != entries.end(), "The player has no such chest waiting", Refusal::NotFound);
        // A pending entry is looked up by item id only, so a chest item is made from that id to
        // roll from.
        const Reward reward = Roll(*chests.CreateChestItem(id), profile);
        // The entry leaves the list in the same request that grants its reward, so a repeated call
        // finds one chest fewer waiting.
        chests.GetPendingChests().Remove(*pending);
        profile.ApplyRewards(reward.Rewards());
        return Opened(reward);
    }

    Server& _server;
};

BACKEND_SERVICE(Chests);

} // namespace
} // namespace Backend
