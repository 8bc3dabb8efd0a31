/*
 * Lets the player model reach the clock, the server and the analytics through the PlayerServices
 * interface, without depending on App itself. The class has no fields, so its instances are
 * interchangeable.
 */
#pragma once
#include "data/PlayerServices.h"

/// Connects the player model to the application's clock, game-server client and analytics.
class AppPlayerServices final : public PlayerServices {
public:
    DateTime UtcNow() const override;
    std::shared_ptr<User::PrivateProfile> SignedInPlayer() const override;
    bool IsOfflinePlay() const override;

    // The chest requests return tasks, so their outcome is not known when the call returns. Those
    // that open a chest also report their answer through `onOpened`.
    Framework::TaskPtrOf<bool> StartUnlockingChestSlot(int slot) override;
    OpeningTask UnlockChestSlot(int slot, int localCost, OnOpened onOpened) override;
    OpeningTask OpenChestSlot(int slot, OnOpened onOpened) override;
    OpeningTask OpenPendingChest(std::shared_ptr<PendingChest> pending, OnOpened onOpened) override;
    OpeningTask OpenDailyChest(OnOpened onOpened) override;
    OpeningTask OpenFreeChest(OnOpened onOpened) override;
    void VisualizeItem(UniqueId itemId) override;

    // From here on the methods return nothing and feed the analytics, so the model gets no result
    // to act on.
    void SetupCurrencyVar(const std::string& kind, const std::string& itemBought) override;
    void ClearCurrencyVar() override;
    void SoftCurrencyVar(int delta, int balanceAfter) override;
    void HardCurrencyVar(int delta, int balanceAfter) override;
    void CardsCurrencyVar(UniqueId itemId, int delta) override;
    void ChestReceived(const ChestDataItem& chest) override;
    void StartUnlockingChest(const ChestDataItem& chest) override;
    void OpenChest(const ChestDataItem& chest, const Reward& reward) override;
};
