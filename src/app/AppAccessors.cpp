/*
 * Answers questions about the signed-in player, the connection, the managers and the game data by
 * passing each one on to the object that holds the answer. No function here keeps a result, so a
 * caller gets the state of the moment and must ask again after a login. The managers are reached
 * through Get, the data tables through the one instance of the game catalog.
 */
#include "app/App.h"

#include "app/GameConfig.h"
#include "core/AppStateManager.h"
#include "core/services/AppDateTime.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/user/PrivateProfile.h"
#include "progression/EloManager.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/MetagameServerSync.h"
#include "social/ClanManager.h"
#include "store/OfferManager.h"
#include "store/Store.h"

// Null without a valid application object, and also as long as that object holds no profile, so
// test the result before use. The caller shares ownership: a profile it keeps outlives the next
// login, which puts a different object in its place.
std::shared_ptr<User::PrivateProfile> App::PrivateUser() {
    return IsValid() ? Instance()->_userPrivateProfile : nullptr;
}

std::string App::UserPublicRemoteId() {
    return PrivateUser() ? PrivateUser()->PublicId().ToString() : std::string();
}

// CompleteLogin saves this text to the keychain, so it has to be read after the new profile is in
// place.
std::string App::UserPrivateRemoteId() {
    return PrivateUser() ? PrivateUser()->AccessToken().ToString() : std::string();
}

bool App::IsMetagameConnected() {
    return MetagameClient()->IsConnected();
}

DateTime App::UtcNow() {
    return Vexlo::AppDateTime::UtcNow();
}

Ref<DedicatedServerHandlerClient> App::MetagameServer() {
    return Get<DedicatedServerHandlerClient>();
}

Ref<MetagameServerSync> App::GetMetagameServerSync() {
    return Get<MetagameServerSync>();
}

Ref<AppStateManager> App::GetAppStateManager() {
    return Get<AppStateManager>();
}

Ref<EventHub> App::GetEventHub() {
    return Get<EventHub>();
}

Ref<Store> App::GetStore() {
    return Get<Store>();
}

Ref<OfferManager> App::GetOfferManager() {
    return Get<OfferManager>();
}

Ref<ClanManager> App::GetClanManager() {
    return Get<ClanManager>();
}

Ref<EloManager> App::GetEloManager() {
    return Get<EloManager>();
}

GameData& App::GetGameData() {
    return GameCatalog::Get().GetGameData();
}

BotData& App::GetBotData() {
    return GameCatalog::Get().GetBotData();
}

const App::Table<WeaponData>& App::GetAllWeaponsData() {
    return GameCatalog::Get().Weapons();
}

const App::Table<CharacterData>& App::GetAllCharactersData() {
    return GameCatalog::Get().Characters();
}

const App::Table<ConsumableData>& App::GetAllConsumablesData() {
    return GameCatalog::Get().Consumables();
}

const App::Table<ChestData>& App::GetAllChestsData() {
    return GameCatalog::Get().Chests();
}

const App::Table<QuestData>& App::GetAllQuestsData() {
    return GameCatalog::Get().Quests();
}

const App::Table<StorePackData>& App::GetAllStorePacksData() {
    return GameCatalog::Get().PacksDictionary();
}

Ref<CollectibleItemData> App::FindCollectible(UniqueId id) {
    return GameCatalog::Get().FindCollectible(id);
}

// TutorialConfig decides here, not the field of the same name in GameConfig, whose default is
// false where this one is true.
bool App::UsePistolInTutorial() {
    return TutorialConfig::Get()->UsePistolInTutorial;
}
