// The edits behind the loadout window's buttons: equipping with the swap rules, upgrades, and the game server's
// automatic fill and optimisation of a whole loadout.

#include "app/App.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ItemResponses.h"
#include "server/api/MetagameHandlerClient.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"
#include "store/Store.h"
#include "ui/inventory/InventoryStateParameters.h"
#include "ui/inventory/UpgradeFlow.h"
#include "ui/loadout/CharacterListItem.h"
#include "ui/loadout/LoadoutInventory.h"
#include "ui/loadout/LoadoutMenuItem.h"

using namespace Engine;
using Purchasing::Currency;
using enum User::LoadoutSlots;

namespace {

// Both weapon slots lead to the same upgrade routine and the same kind of state parameter, so the
// edits below ask for the pair and not for each slot.
bool IsWeaponSlot(User::LoadoutSlots slot) {
    return slot == PrimaryWeapon || slot == SecondaryWeapon;
}

bool IsPowerUpSlot(User::LoadoutSlots slot) {
    return slot == PowerUp1 || slot == PowerUp2;
}

} // namespace

// Looks the picked item up in the inventory by id and lets the profile decide between three
// outcomes: a refusal popup, a direct equip, or a question first when the item would be taken from
// another loadout. Nothing happens when the inventory no longer has the item.
void LoadoutInventory::EquipItem() {
    const auto user = App::PrivateUser();
    const auto item = user->Inventory().GetItem(_selectedItem->ItemId());
    if (!item) return;
    if (!user->CanSetItemOnSlotInLoadout(item, _selectedSlot, _loadout)) {
        PopupManager::Instance()->ShowScreen<InfoPopup>()->Setup(_invalidSwapPopUpData);
        return;
    }
    if (!user->WillSwapItemWithOtherLoadout(*item)) return PerformEquipItem();

    // Loadout indices start at zero while the player reads numbers from one, so an item held by
    // index 0 is announced as being in loadout 1.
    const int holder = user->ItemEquippedInLoadout(item->GetUniqueId());
    const std::string content = _swapItemPopUpData.Content()->GetLocalized(_selectedItem->ItemTitle(), holder + 1);
    // The popup is answered later, when the window may be gone, so the callback keeps a ref and
    // tests it before equipping.
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(_swapItemPopUpData.Title()->GetLocalized(),
                                                                     content, true, [window = Ref(this)] {
                                                                         if (window) window->PerformEquipItem();
                                                                     });
}

// Fetches the item by id again and doesn't rely on EquipItem's lookup, because after a
// confirmation time has passed since then. It repeats none of the slot or swap checks, so callers
// must make them first.
void LoadoutInventory::PerformEquipItem() {
    const auto user = App::PrivateUser();
    const auto item = user->Inventory().GetItem(_selectedItem->ItemId());
    if (!item) return;
    Analytics::EquipItemInLoadout(item->GetUniqueId(), _selectedItem->ItemName(), _loadout, EnumName(_selectedSlot));
    user->SetItemOnSlotInLoadout(item, _selectedSlot, _loadout);
}

// Opens the screen of the picked item with a parameter made for its kind. Power-ups go to the
// Weapons state as well, told apart from weapons only by the parameter's type.
void LoadoutInventory::GoToItem() {
    const Ref<AppStateManager> states = App::GetAppStateManager();
    if (IsWeaponSlot(_selectedSlot))
        states->GoToState(AppState::Weapons, std::make_shared<NewWeaponStateParameter>(_selectedItem->CurrentWeapon()));
    else if (IsPowerUpSlot(_selectedSlot))
        states->GoToState(AppState::Weapons,
                          std::make_shared<UpgradableConsumableStateParameter>(_selectedItem->CurrentConsumable()));
    else if (_selectedSlot == Character)
        states->GoToState(AppState::Characters, std::make_shared<CharacterStateParameter>(_selectedItem->Current()));
}

// The selected slot, not the item, decides which typed getter of the overlay is read, so slot and
// picked item have to agree in kind.
void LoadoutInventory::UpgradeItem() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonUpgrade();
    if (IsWeaponSlot(_selectedSlot))
        StartRoutine(BuyUpgradeWeapon());
    else if (IsPowerUpSlot(_selectedSlot))
        StartRoutine(BuyUpgradeConsumable());
    else if (_selectedSlot == Character)
        StartRoutine(BuyUpgradeCharacter());
}

Routine LoadoutInventory::BuyUpgradeCharacter() {
    return BuyUpgrade(_selectedItem->Current(), "CharacterUpgrade");
}

Routine LoadoutInventory::BuyUpgradeWeapon() {
    Log::Info("BuyUpgradeWeapon");
    return BuyUpgrade(_selectedItem->CurrentWeapon(), "WeaponUpgrade");
}

Routine LoadoutInventory::BuyUpgradeConsumable() {
    Log::Info("BuyUpgradeConsumable");
    return BuyUpgrade(_selectedItem->CurrentConsumable(), "ConsumableUpgrade");
}

// Shared by the three kinds of item. The item is taken by value, so it stays alive while the order
// is pending even if the player picks another. It ends quietly when there is no item, no next
// upgrade, or the purchase check fails.
template <class Item> Routine LoadoutInventory::BuyUpgrade(std::shared_ptr<Item> item, const char* kind) {
    if (!item) co_return;
    const auto level = item->GetNextPartUpgrade();
    if (!level) co_return;
    constexpr bool isCharacter = std::is_same_v<Item, CharacterDataItem>;
    // A character's check looks at the coins alone: its button shows only when the cards are there.
    if (!UpgradeFlow::CheckCanBuy(*level, isCharacter ? Currency::Soft : Currency::SoftItem)) co_return;

    User::TutorialStepper& stepper = App::PrivateUser()->Tutorial().tutorialStepper;
    // The kind is known at compile time, so each instantiation holds just its own tutorial step,
    // and consumables have none.
    if constexpr (isCharacter) stepper.AdvanceCurrentStep(Constants::TutorialSteps::MenuUpgradeCharacter, 1);
    if constexpr (std::is_same_v<Item, WeaponDataItem>)
        stepper.AdvanceCurrentStep(Constants::TutorialSteps::MenuUpgradeWeapon, 2);

    const std::string part = isCharacter ? std::string() : level->PartName();
    // Suspends until the order is answered. A failed order leaves before the report and the
    // redraw, so neither shows an upgrade that didn't happen.
    if (!co_await UpgradeFlow::PlaceOrder(level, kind, item->Data()->Info().name, part)) co_return;
    UpgradeFlow::ReportUpgrade(*level, *item);

    // The selection may have been cleared during the wait, so both entries are tested again before
    // they are redrawn.
    if (!_selectedItem || !_selectedItemInList) co_return;
    _selectedItem->Setup(_selectedItem->Item(), _loadout);
    _selectedItemInList->Setup(_selectedItemInList->Item(), _loadout);
    const auto loadout = _loadoutItem->GetLoadout();
    // Setting the entries up again is followed by restoring their selected mark, but only when the
    // card's loadout holds the upgraded item.
    if (loadout && loadout->ContainsItem(item->GetUniqueId())) {
        _selectedItem->Selected(true, true);
        _selectedItemInList->Selected(true, true);
    }
    RefreshSelectedButtons();
}

void LoadoutInventory::AutoEquipLoadout() {
    StartRoutine(AutoLoadoutTask());
}

void LoadoutInventory::OptimizeLoadout() {
    StartRoutine(OptimizeTask());
}

// Serves both buttons: the flag picks the request and, at the end, the message.
Routine LoadoutInventory::AutoLoadoutTask(bool optimize) {
    // The answer belongs to the loadout asked about, whichever the player is looking at when it comes.
    const int index = _loadout;
    const Ref<MetagameHandlerClient> client = App::MetagameClient();
    const auto request = optimize ? client->OptimizeLoadout(index) : client->AutoequipLoadout(index);
    co_await request;
    // A faulted request or an empty answer ends without a message and leaves the loadout as it
    // was.
    if (request->IsFaulted() || !request->Result()) co_return;

    const auto user = App::PrivateUser();
    // The index is checked against the current list before use: with three loadouts, 0 to 2 pass
    // and 3 stops here.
    if (index >= std::ssize(user->GetLoadouts())) co_return;
    // A true result ends the task without a message. Only false reaches the toast saying that the
    // loadout was already filled or optimized.
    if (user->AutoEquipLoadout(index, request->Result()->loadout)) co_return;
    const Ref<LocalizationKey> text = optimize ? _loadoutAlreadyOptimized : _loadoutAlreadyFilled;
    NotificationManager::Toast(Text::ToUpper(text->GetLocalized()));
}
