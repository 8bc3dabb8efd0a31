/*
 * Starts the application from a developer scene and gives tools a set of calls to drive the
 * logged-in player. Calls that read or change the profile need IsReady to be true first, while the
 * two for automatic play need a match with a local player. Apart from the bot difficulty nothing
 * is stored here: each call fetches the current profile, client or match object anew.
 */
#include "devtools/DeveloperLogin.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Log.h"
#include "bots/BotDifficultyData.h"
#include "bots/DebugAutoPlayController.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "match/manager/MatchManager.h"
#include "match/network/MultiplayerManager.h"
#include "player/controller/PlayerController.h"
#include "server/api/MetagameHandlerClient.h"

DESCRIBE(DeveloperLogin, FIELDS(_autoPlayDifficulty),
         PROPERTIES(IsReady, PlayerId, Coins, Trophies, MatchesPlayed, Level),
         METHODS(Equip, FindMatch, AutoPlay, StopAutoPlay, GainLevel))

void DeveloperLogin::OnCreated() {
    // When there is an application already, no second one is made, and this object is not kept
    // across scenes either.
    if (App::IsValid()) return;
    // Set before Create, so that the entry is known while the application starts.
    App::SetEntry(App::Entry::Developer);
    App::Create();
    GetObject().KeepAcrossScenes();
}

bool DeveloperLogin::IsReady() const {
    return App::PrivateUser() != nullptr;
}

UniqueId DeveloperLogin::PlayerId() const {
    return Require(App::PrivateUser()).PublicId();
}

int DeveloperLogin::Coins() const {
    return Require(App::PrivateUser()).SoftCurrency();
}

int DeveloperLogin::Trophies() const {
    return Require(App::PrivateUser()).Trophies();
}

int DeveloperLogin::MatchesPlayed() const {
    return Require(App::PrivateUser()).BattleStats().Matches();
}

int DeveloperLogin::Level() const {
    return Require(App::PrivateUser()).Level();
}

void DeveloperLogin::GainLevel() {
    User::PrivateProfile& player = Require(App::PrivateUser());
    const GameInfo::PlayerLevelInfo* next = GameCatalog::Rules().player.FindLevel(player.Level() + 1);
    if (!next) return Log::Info("The player is at the top level");
    // Only raises the experience. If the next level needs 500, a player with 450 gets 500, and one
    // with 520 keeps 520. CheckLevelUp then works from the stored total.
    player.SetXp(std::max(player.Xp(), next->xp));
    player.CheckLevelUp();
}

void DeveloperLogin::FindMatch() {
    // The callback gets the room that was found. Its address, port and ticket have to be in place
    // before StartClient, which connects with them.
    App::MetagameClient()->FindMatch(false, GameMode::TeamDeathMatch, [](const auto& room) {
        MultiplayerManager& network = *MultiplayerManager::Instance();
        network.SetAddress(room->ip);
        network.SetPort(room->port);
        network.SetTicket(room->ticket);
        network.StartClient();
    });
}

void DeveloperLogin::AutoPlay() {
    Engine::SceneObject& player = MatchManager::Instance()->LocalPlayer()->GetObject();
    // A second call finds the controller that is already there and only sets its difficulty again.
    player.GetOrAddComponent<DebugAutoPlayController>()->SetDifficulty(_autoPlayDifficulty);
}

void DeveloperLogin::StopAutoPlay() {
    // When automatic play is not on, there is no such component and the call does nothing.
    if (const Ref<DebugAutoPlayController> autoPlay =
            MatchManager::Instance()->LocalPlayer()->GetComponent<DebugAutoPlayController>())
        Engine::Destroy(autoPlay);
}

void DeveloperLogin::Equip(const std::string& hero, const std::string& weapon, const std::string& consumable) {
    using enum User::LoadoutSlots;
    // A reference to the profile's own loadout, so the changes below take effect in place. Without
    // any loadout, `at` throws.
    User::Loadout& loadout = *Require(App::PrivateUser()).GetLoadouts().at(0);
    if (!hero.empty())
        loadout.character =
            std::make_shared<CharacterDataItem>(App::GetAllCharactersData().At(ContentKey::IdOf("hero/" + hero)));
    // The key gets the prefix of its kind before it is turned into an id: "carbine" becomes
    // "weapon/carbine".
    if (!weapon.empty())
        loadout.SetItemOnSlot(
            std::make_shared<WeaponDataItem>(App::GetAllWeaponsData().At(ContentKey::IdOf("weapon/" + weapon))),
            PrimaryWeapon);
    if (consumable.empty()) return;
    // The data is fetched first because it decides the slot: an offensive consumable goes to
    // PowerUp1 and any other to PowerUp2. The slot not chosen keeps what it holds.
    const Ref<ConsumableData> data = App::GetAllConsumablesData().At(ContentKey::IdOf("consumable/" + consumable));
    loadout.SetItemOnSlot(std::make_shared<ConsumableDataItem>(data), data->Offensive() ? PowerUp1 : PowerUp2);
}
