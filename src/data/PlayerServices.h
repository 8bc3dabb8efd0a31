#pragma once
#include "base/DateTime.h"
#include "core/UniqueId.h"
#include "core/tasks/Task.h"

class ChestDataItem;
class PendingChest;
struct Reward;
namespace HandlerResponses {
struct OpenChestResponse;
}
namespace User {
class PrivateProfile;
}

/// All that the player model asks of the program around it. The application object installs one that uses its trusted
/// clock, game-server client and analytics. Without that the model runs alone, as in the back end: on the device's
/// clock, with nobody signed in, refusing every request and reporting nothing.
class PlayerServices {
public:
    using Answer = std::shared_ptr<HandlerResponses::OpenChestResponse>;
    using OpeningTask = Framework::TaskPtrOf<Answer>;
    /// Runs for a successful answer, before the task completes.
    using OnOpened = std::function<void(const Answer&)>;

    static PlayerServices& Current();
    /// Null returns to the plain one.
    static void Install(std::shared_ptr<PlayerServices> services);

    virtual ~PlayerServices() = default;

    virtual DateTime UtcNow() const { return Clock::UtcNow(); }
    virtual std::shared_ptr<User::PrivateProfile> SignedInPlayer() const { return nullptr; }
    /// The player is a local one, of whom the game server knows nothing.
    virtual bool IsOfflinePlay() const { return false; }

    // Requests to the game server.
    virtual Framework::TaskPtrOf<bool> StartUnlockingChestSlot(int slot);
    virtual OpeningTask UnlockChestSlot(int slot, int localCost, OnOpened onOpened);
    virtual OpeningTask OpenChestSlot(int slot, OnOpened onOpened);
    virtual OpeningTask OpenPendingChest(std::shared_ptr<PendingChest> pending, OnOpened onOpened);
    virtual OpeningTask OpenDailyChest(OnOpened onOpened);
    virtual OpeningTask OpenFreeChest(OnOpened onOpened);
    virtual void VisualizeItem(UniqueId /*itemId*/) {}

    // Analytics.
    virtual void SetupCurrencyVar(const std::string& /*kind*/, const std::string& /*itemBought*/) {}
    virtual void ClearCurrencyVar() {}
    virtual void SoftCurrencyVar(int /*delta*/, int /*balanceAfter*/) {}
    virtual void HardCurrencyVar(int /*delta*/, int /*balanceAfter*/) {}
    virtual void CardsCurrencyVar(UniqueId /*itemId*/, int /*delta*/) {}
    virtual void ChestReceived(const ChestDataItem& /*chest*/) {}
    virtual void StartUnlockingChest(const ChestDataItem& /*chest*/) {}
    virtual void OpenChest(const ChestDataItem& /*chest*/, const Reward& /*reward*/) {}

    /// The cancelled task with which an opening is refused.
    static OpeningTask Refused();
};
