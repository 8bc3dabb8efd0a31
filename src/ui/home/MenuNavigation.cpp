/*
 * Gathers the jumps from the menu to other screens, so that callers need not know the popup
 * classes or state parameters behind them. Full screens are reached by a change of app state, with
 * a parameter object carrying what to show. Popups are opened through the PopupManager and, where
 * needed, filled straight after.
 */
#include "ui/home/MenuNavigation.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "presentation/shell/PopupManager.h"
#include "progression/chests/ChestStateParameter.h"
#include "progression/leagues/LeagueScreen.h"
#include "progression/leagues/TopPlayersHome.h"
#include "progression/quests/QuestPopup.h"
#include "social/chat/ChatWidgets.h"
#include "social/clans/ProfileAndClanPopUp.h"
#include "social/clans/SetNamePopup.h"
#include "store/ui/PackScreen.h"
#include "ui/inventory/InventoryStateParameters.h"
#include "ui/loadout/LoadoutInventory.h"

namespace MenuNavigation {

// Any category other than Hard leads to the soft currency packs.
void OpenStoreOn(StoreCategory category) {
    const auto packs =
        category == StoreCategory::Hard ? PackScreen::PackCategory::Hard : PackScreen::PackCategory::Soft;
    App::GetAppStateManager()->GoToState(Constants::AppState::Packs,
                                         std::make_shared<PackScreen::StoreStateParameter>(packs));
}

// The item's real type decides the parameter, with weapon tried before consumable. A null item, or
// one of another type, leaves the parameter empty, and the armoury opens without a chosen item.
void OpenArmoury(const std::shared_ptr<BaseItem>& upgradable) {
    Framework::StateParameter parameter;
    if (const auto weapon = std::dynamic_pointer_cast<WeaponDataItem>(upgradable))
        parameter = std::make_shared<UpgradableWeaponStateParameter>(weapon);
    else if (const auto consumable = std::dynamic_pointer_cast<ConsumableDataItem>(upgradable))
        parameter = std::make_shared<UpgradableConsumableStateParameter>(consumable);
    // Consumables share the Weapons state with weapons, and only the parameter tells them apart.
    App::GetAppStateManager()->GoToState(Constants::AppState::Weapons, parameter);
}

void OpenCharacters(std::shared_ptr<CharacterDataItem> upgradable) {
    // Without a character the parameter is null rather than an object holding a null character, so
    // the receiver has one case to test.
    App::GetAppStateManager()->GoToState(Constants::AppState::Characters,
                                         upgradable ? std::make_shared<CharacterStateParameter>(std::move(upgradable))
                                                    : nullptr);
}

void OpenLoadoutInventory(std::shared_ptr<BaseItem> item, int loadoutIndex, User::LoadoutSlots slot, bool highlight) {
    App::GetAppStateManager()->GoToState(
        Constants::AppState::LoadoutInventory,
        std::make_shared<LoadoutSelectedParam>(std::move(item), loadoutIndex, slot, highlight));
}

void ShowSetName() {
    PopupManager::Instance()->ShowScreen<SetNamePopup>();
}

void ShowChat() {
    PopupManager::Instance()->ShowScreen<ChatPopUpWindow>();
}

void ShowProfile() {
    // The popup gets a public version made from the private user at this moment, so a later
    // opening makes a new one.
    PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()->ShowProfile(App::PrivateUser()->CreatePublicVersion());
}

void ShowInbox() {
    PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()->ShowInbox(App::PrivateUser()->CreatePublicVersion());
}

void ShowQuests() {
    // Setup is called only if the manager returns a popup.
    if (const auto popup = PopupManager::Instance()->ShowScreen<QuestPopup>()) popup->Setup();
}

void ShowChestOpening(std::shared_ptr<Reward> reward, std::shared_ptr<ChestDataItem> chest) {
    // The state change carries both the reward and the chest, so the reward must already be known,
    // as it is when HomeScreen calls after the server's answer.
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(std::move(reward), std::move(chest)));
}

// Both leagues come from the caller and are passed on unchecked; HomeScreen gives neighbours, such
// as 3 and 2.
void ShowLeagueUp(int league, int previousLeague) {
    App::GetAppStateManager()->GoToState(Constants::AppState::League,
                                         std::make_shared<LeagueScreen::LeagueUpStateParam>(league, previousLeague));
}

void SetupTopPlayers(Engine::SceneObject& widget) {
    // A widget without the component is left as it is.
    if (const Ref<TopPlayersHome> carousel = widget.GetComponent<TopPlayersHome>()) carousel->Setup();
}

} // namespace MenuNavigation
