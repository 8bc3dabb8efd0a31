/*
 * Carries out the player model's requests by passing them to the application. Time, player and
 * offline state come from App, chest requests and item views go to the metagame client, and the
 * currency and chest records go to Analytics. Nothing is kept here: App is asked anew on each
 * call, so a changed player or client takes effect at once.
 */
#include "app/shell/AppPlayerServices.h"

#include "app/App.h"
#include "server/api/MetagameHandlerClient.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"

namespace {

/// The client passes the slot or chest along with the answer; the model knows those already.
auto ForAnswerOnly(const PlayerServices::OnOpened& onOpened) {
    // Holds its own copy of the callback, since the answer can arrive after the caller's is gone.
    // The untyped first parameter lets one wrapper serve both slots and pending chests.
    return [onOpened](const auto&, const PlayerServices::Answer& answer) { onOpened(answer); };
}

} // namespace

DateTime AppPlayerServices::UtcNow() const {
    return App::UtcNow();
}

// Can be null, so callers test it before use.
std::shared_ptr<User::PrivateProfile> AppPlayerServices::SignedInPlayer() const {
    return App::PrivateUser();
}

bool AppPlayerServices::IsOfflinePlay() const {
    return App::IsOfflinePlay();
}

// Yields a plain bool and takes no callback, unlike the requests that open a chest.
Framework::TaskPtrOf<bool> AppPlayerServices::StartUnlockingChestSlot(int slot) {
    return App::MetagameClient()->StartUnlockingChestSlot(slot);
}

PlayerServices::OpeningTask AppPlayerServices::UnlockChestSlot(int slot, int localCost, OnOpened onOpened) {
    return App::MetagameClient()->UnlockChestSlot(slot, localCost, ForAnswerOnly(onOpened));
}

PlayerServices::OpeningTask AppPlayerServices::OpenChestSlot(int slot, OnOpened onOpened) {
    return App::MetagameClient()->OpenChestSlot(slot, ForAnswerOnly(onOpened));
}

PlayerServices::OpeningTask AppPlayerServices::OpenPendingChest(std::shared_ptr<PendingChest> pending,
                                                                OnOpened onOpened) {
    return App::MetagameClient()->OpenPendingChest(pending, ForAnswerOnly(onOpened));
}

PlayerServices::OpeningTask AppPlayerServices::OpenDailyChest(OnOpened onOpened) {
    // The daily and free chests pass the callback on unwrapped, as there is no slot or chest to
    // drop from the answer.
    return App::MetagameClient()->OpenDailyChest(onOpened);
}

PlayerServices::OpeningTask AppPlayerServices::OpenFreeChest(OnOpened onOpened) {
    return App::MetagameClient()->OpenFreeChest(onOpened);
}

void AppPlayerServices::VisualizeItem(UniqueId itemId) {
    App::MetagameClient()->VisualizeItem(itemId);
}

void AppPlayerServices::SetupCurrencyVar(const std::string& kind, const std::string& itemBought) {
    Analytics::SetupCurrencyVar(kind, itemBought);
}

void AppPlayerServices::ClearCurrencyVar() {
    Analytics::ClearCurrencyVar();
}

void AppPlayerServices::SoftCurrencyVar(int delta, int balanceAfter) {
    Analytics::SoftCurrencyVar(delta, balanceAfter);
}

void AppPlayerServices::HardCurrencyVar(int delta, int balanceAfter) {
    Analytics::HardCurrencyVar(delta, balanceAfter);
}

void AppPlayerServices::CardsCurrencyVar(UniqueId itemId, int delta) {
    Analytics::CardsCurrencyVar(itemId, delta);
}

void AppPlayerServices::ChestReceived(const ChestDataItem& chest) {
    Analytics::ChestReceived(chest);
}

// Only records the event; the request to the server is StartUnlockingChestSlot.
void AppPlayerServices::StartUnlockingChest(const ChestDataItem& chest) {
    Analytics::StartUnlockingChest(chest);
}

// Takes the reward as well, so it can be called only once the contents of the chest are known.
void AppPlayerServices::OpenChest(const ChestDataItem& chest, const Reward& reward) {
    Analytics::OpenChest(chest, reward);
}
