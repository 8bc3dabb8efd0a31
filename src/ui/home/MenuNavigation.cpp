#include "ui/home/MenuNavigation.h"

#include "app/App.h"
#include "app/AppStateManager.h"
#include "base/NotBuilt.h"
#include "social/chat/ChatWidgets.h"
#include "store/ui/PackScreen.h"
#include "ui/shell/PopupManager.h"

namespace MenuNavigation {

void OpenStoreOn(StoreCategory category) {
    const auto packs =
        category == StoreCategory::Hard ? PackScreen::PackCategory::Hard : PackScreen::PackCategory::Soft;
    App::GetAppStateManager()->GoToState(Constants::AppState::Packs,
                                         std::make_shared<PackScreen::StoreStateParameter>(packs));
}

void OpenArmoury(std::shared_ptr<BaseItem> upgradable) {
    if (upgradable) NOT_BUILT("InventoryScreen::UpgradableWeaponStateParameter");
    App::GetAppStateManager()->GoToState(Constants::AppState::Weapons);
}

void OpenCharacters(std::shared_ptr<CharacterDataItem> upgradable) {
    if (upgradable) NOT_BUILT("CharacterScreen::CharacterStateParameter");
    App::GetAppStateManager()->GoToState(Constants::AppState::Characters);
}

void OpenLoadoutInventory(std::shared_ptr<BaseItem>, int, User::LoadoutSlots, bool) {
    NOT_BUILT("LoadoutInventory::LoadoutSelectedParam");
    App::GetAppStateManager()->GoToState(Constants::AppState::LoadoutInventory);
}

void ShowSetName() {
    NOT_BUILT("SetNamePopup::Show");
}

void ShowChat() {
    PopupManager::Instance()->ShowScreen<ChatPopUpWindow>();
}

void ShowProfile() {
    NOT_BUILT("ProfileAndClanPopUp::ShowProfile");
}

void ShowInbox() {
    NOT_BUILT("ProfileAndClanPopUp::ShowInbox");
}

void ShowQuests() {
    NOT_BUILT("QuestPopup::Setup");
}

void ShowChestOpening(std::shared_ptr<Reward>, std::shared_ptr<ChestDataItem>) {
    NOT_BUILT("ChestScreen::ChestStateParameter");
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest);
}

void ShowLeagueUp(int, int) {
    NOT_BUILT("LeagueScreen::LeagueUpStateParam");
    App::GetAppStateManager()->GoToState(Constants::AppState::League);
}

void SetupTopPlayers(Engine::SceneObject&) {
    NOT_BUILT("TopPlayersHome::Setup");
}

} // namespace MenuNavigation
