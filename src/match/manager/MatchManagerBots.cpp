/*
 * Makes the bots that fill the teams and removes them again. `AddBot` settles the team and the
 * spawn point, creates the player object, gives it a profile and an AI, and then registers it and
 * spawns it on the network. The profile is either invented from the bot settings or copied from a
 * player who left. All the ways of removing a bot end in `DestroyFirstBot`, which takes out the
 * first one that fits. The team lists are the shared state: their sizes decide where a bot goes
 * and which team loses one.
 */
#include "match/manager/MatchManager.h"

#include "app/App.h"
#include "bots/BotAIFactory.h"
#include "data/BotData.h"
#include "data/items/CharacterDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkServer.h"
#include "match/manager/MatchBotSettings.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "server/api/MetagameHandlerClient.h"

// The bots that fill the teams, and stand in for players who leave.

using namespace Engine;

namespace {

using Profile = MatchManager::Profile;

/// The nicks of the match's players, so that a new bot takes another.
std::vector<std::string> NicksInMatch() {
    std::vector<std::string> nicks;
    for (const Ref<PlayerController> player : MatchManager::GetAllPlayers())
        if (player && player->UserProfile()) nicks.push_back(player->UserProfile()->UserNick());
    return nicks;
}

/// The heroes that the team's players go into battle with first.
std::vector<UniqueId> LeadHeroesOf(Team team) {
    // The first loadout is the one that counts. A player with no profile or no loadouts is left
    // out, so the list can be shorter than the team.
    std::vector<UniqueId> heroes;
    for (const Ref<PlayerController> player : MatchManager::GetPlayersByTeam(team)) {
        const auto profile = player ? player->UserProfile() : nullptr;
        if (!profile || !profile->publicProfile || profile->publicProfile->loadouts.empty()) continue;
        if (const auto& hero = profile->publicProfile->loadouts.front()->character)
            heroes.push_back(hero->GetUniqueId());
    }
    return heroes;
}

Profile FreshBotProfile(Team team, uint16_t number, const MatchBotSettings& settings) {
    const auto profile =
        std::make_shared<NetworkUserProfile>(MultiplayerManager::Instance()->GenerateName(NicksInMatch()), team, number,
                                             "", "", 0, 0, settings.BotTrueElo(), true, settings.BotId());
    const BotInfo& bots = App::GetBotData().Info();
    // A negative index falls back to the first row: -1 becomes 0. The same row gives both the
    // level and the equipment.
    const int row = std::max(settings.BotIndex(), 0);
    profile->publicProfile = App::MetagameClient()->GetTemporaryPublicProfile();
    profile->publicProfile->level = bots.profile.at(row).level;
    profile->publicProfile->rank = Random::Range(settings.MatchRankMin(), settings.MatchRankMax() + 1);
    profile->publicProfile->loadouts = settings.GenerateBotLoadouts(bots.equipment.at(row), LeadHeroesOf(team));
    return profile;
}

// The bot keeps the leaver's private id, by which `RemoveBot` finds it when that player returns.
// Ratings and loadouts are the leaver's too, so the leaver must have a public profile.
Profile ReplacementBotProfile(Team team, uint16_t number, const NetworkUserProfile& leaver) {
    const auto profile = std::make_shared<NetworkUserProfile>(
        "BOT " + leaver.UserNick(), team, number, leaver.UserPrivateRemoteId(), leaver.UserPublicRemoteId(), 0,
        leaver.trophyCount, leaver.trueElo, true, UniqueId::Empty);
    profile->publicProfile = App::MetagameClient()->GetTemporaryPublicProfile();
    profile->publicProfile->loadouts = leaver.publicProfile->loadouts;
    return profile;
}

} // namespace

// Equal teams count as A not being smaller: at 2 against 2 the bot goes to B, at 1 against 2 to A.
Ref<PlayerController> MatchManager::AddBot(Team team, std::string_view id) {
    if (team == Team::None) team = TeamSize(Team::A) < TeamSize(Team::B) ? Team::A : Team::B;
    return AddBot(team, *TakeSpawnPoint(team), id);
}

Ref<PlayerController> MatchManager::AddBot(Team team, const SceneObject& spawnTransform, std::string_view id) {
    const Ref<PlayerController> bot =
        Instantiate(_playerTemplate, spawnTransform.Position(), spawnTransform.Rotation());
    // Made before the bot is registered, so the nicks and heroes it is compared with are those of
    // the others.
    const Profile profile = CreateBotProfile(team, id);
    bot->SetIsBot(true);
    bot->SetUserProfile(profile);
    profile->ready = true;
    BotAIFactory::GenerateBot(*bot, Require(_botSettings), _currentGameMode);
    RegisterPlayer(bot, team);
    NetworkServer::Main().Spawn(bot->GetObject());
    return bot;
}

// An id that matches no disconnected player gives a fresh bot, as `FreshBotId` does. The counter
// goes up first, so after a reset the first profile gets number 1.
Profile MatchManager::CreateBotProfile(Team team, std::string_view id) {
    const uint16_t number = ++MatchGlobalPlayerCounter;
    const Profile leaver = id == FreshBotId ? nullptr : GetDisconnectedPlayer(id);
    const Profile profile =
        leaver ? ReplacementBotProfile(team, number, *leaver) : FreshBotProfile(team, number, Require(_botSettings));
    // Both kinds start from a temporary public profile, which has to be given the nick chosen
    // here.
    profile->publicProfile->nickname = profile->UserNick();
    return profile;
}

bool MatchManager::RemoveBot(std::string_view privateId) {
    // The bots that replace nobody have no id.
    if (privateId.empty()) return false;
    return DestroyFirstBot(GetAllPlayers(), privateId);
}

void MatchManager::RemoveBot(Team team) {
    DestroyFirstBot(team == Team::None ? GetAllPlayers() : GetPlayersByTeam(team), std::nullopt);
}

// With 4 in A and 3 in B the lead is 1 and A loses a bot. With equal teams the first bot found
// goes, and A is searched first. If the larger team has no bot, nothing happens.
void MatchManager::RemoveBot() {
    const int lead = TeamSize(Team::A) - TeamSize(Team::B);
    RemoveBot(lead > 0 ? Team::A : lead < 0 ? Team::B : Team::None);
}

// Without an id any bot fits. The callers pass copies of the team lists, because unregistering
// changes the live ones.
bool MatchManager::DestroyFirstBot(const Players& players, std::optional<std::string_view> privateId) {
    for (const Ref<PlayerController> player : players) {
        if (!player || !player->IsBot() || (privateId && player->UserProfile()->UserPrivateRemoteId() != privateId))
            continue;
        // At once, so that a second player who arrives in this frame takes another bot's place.
        UnregisterPlayer(player);
        Destroy(player->GetObject());
        return true;
    }
    return false;
}

void MatchManager::FillMatchWithBots() {
    while (TeamSize(Team::A) + TeamSize(Team::B) < 2 * _playerPerTeam) AddBot(Team::None);
}
