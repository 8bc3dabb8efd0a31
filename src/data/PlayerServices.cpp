/*
 * Holds the installed services and the plain fallback, whose requests all end as cancelled tasks
 * without calling onOpened.
 */
#include "data/PlayerServices.h"

#include "engine/scene/FrameLoop.h"

namespace {

std::shared_ptr<PlayerServices> installed;

} // namespace

// Drops the installed object on an engine reset, so Current falls back to the plain one.
ENGINE_ON_RESET([] { installed.reset(); })

PlayerServices& PlayerServices::Current() {
    static PlayerServices plain;
    // Fetch this anew rather than keep the reference: Install and the reset release the shared
    // pointer, which may destroy the object behind it.
    return installed ? *installed : plain;
}

void PlayerServices::Install(std::shared_ptr<PlayerServices> services) {
    installed = std::move(services);
}

PlayerServices::OpeningTask PlayerServices::Refused() {
    return Framework::ActionTaskOf<Answer>::Cancelled();
}

Framework::TaskPtrOf<bool> PlayerServices::StartUnlockingChestSlot(int) {
    return Framework::ActionTaskOf<bool>::Cancelled();
}

// NOLINTBEGIN(performance-unnecessary-value-param): the interface's signatures, which a player without a server refuses
PlayerServices::OpeningTask PlayerServices::UnlockChestSlot(int, int, OnOpened) {
    return Refused();
}

PlayerServices::OpeningTask PlayerServices::OpenChestSlot(int, OnOpened) {
    return Refused();
}

PlayerServices::OpeningTask PlayerServices::OpenPendingChest(std::shared_ptr<PendingChest>, OnOpened) {
    return Refused();
}

PlayerServices::OpeningTask PlayerServices::OpenDailyChest(OnOpened) {
    return Refused();
}

PlayerServices::OpeningTask PlayerServices::OpenFreeChest(OnOpened) {
    return Refused();
}
// NOLINTEND(performance-unnecessary-value-param)
