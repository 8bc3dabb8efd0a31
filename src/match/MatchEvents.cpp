/*
 * Turns what happens in a match into analytics events, each a name with its parameters given to
 * SendEvent. Kills, deaths, conquest areas, ultimates, reloads and consumables ask RunningMatch
 * for the match and send nothing if it gives null. MatchStart and MatchEnd frame a match and do
 * nothing on a server; MatchEnd also clears the mark that a match is in progress. ReadRunningMatch
 * sends nothing and returns a snapshot of the match to its caller.
 */
#include "match/MatchEvents.h"

#include "app/App.h"
#include "combat/weapons/WeaponManager.h"
#include "data/MapSceneData.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "services/analytics/AnalyticsState.h"

namespace Analytics {
namespace {

/// Null unless a match runs on this device.
const MatchManager* RunningMatch() {
    // An empty match id counts as no match too, since the events would then carry an empty
    // BattleId.
    const MatchManager* match = MatchManager::IsValid() ? MatchManager::Instance().Get() : nullptr;
    return match && match->LocalProfile() && !match->MatchId().empty() ? match : nullptr;
}

UniqueId CurrentMapId() {
    return MatchManager::CurrentMap() ? MatchManager::CurrentMap()->GetUniqueId() : UniqueId::Empty;
}

UniqueId PublicIdOf(const NetworkUserProfile& profile) {
    // publicProfile is read without a test, so a profile given here must already have one.
    return profile.publicProfile->publicId;
}

/// Begins with "BattleId" and "BattleTime".
Parameters InBattle(const MatchManager& match, const Parameters& more) {
    const Ref<GameModeController> objective = match.GetObjective();
    // Without an objective the time is sent as 0, so a 0 does not prove that the match has just
    // begun.
    Parameters parameters{{"BattleId", match.MatchId()},
                          {"BattleTime", objective ? objective->ElapsedMatchTime() : 0.0f}};
    for (const auto& [key, value] : more) parameters.Set(key, value);
    return parameters;
}

// A missing item is written as a word and not left out, so the text keeps its number of parts. An
// item named Scout at level 3 gives Scout_3.
template <class Item> std::string NameAndLevel(const std::shared_ptr<Item>& item) {
    return item ? fmt::format("{}_{}", item->Data()->Name(), item->GetCurrentLevel()) : "Nothing";
}

// Adds one level per supported part, in the order that GetSupportedParts gives them: a Rifle with
// two parts at levels 2 and 1 gives Rifle_2_1. The parts are not named, so only that order tells
// the levels apart.
std::string WeaponText(const WeaponDataItem* weapon) {
    if (!weapon) return "Nothing";
    std::string text = weapon->Data()->Name();
    for (const WeaponPartIdentifier part : weapon->Data()->GetSupportedParts())
        text += fmt::format("_{}", weapon->CurrentLevels().ValueOr(part));
    return text;
}

/// The name of what killed: a weapon, a character or a consumable; anything else is "unknown".
std::string DeathReason(const CollectibleItemData& item) {
    const bool named = dynamic_cast<const WeaponData*>(&item) || dynamic_cast<const CharacterData*>(&item) ||
                       dynamic_cast<const ConsumableData*>(&item);
    return named ? item.Name() : "unknown";
}

// In both duels user is the local player: MatchKill passes the killer, MatchDeath the victim. The
// weapons are the current ones at the moment of sending, which need not be what killed; that goes
// into DeathReason.
void SendDuel(const char* eventId, const MatchManager& match, const PlayerController& user,
              const PlayerController& opponent, const CollectibleItemData& reason) {
    SendEvent(eventId,
              InBattle(match, {{"Map", CurrentMapId()},
                               {"GameMode", match.CurrentGameMode()},
                               {"Team", match.LocalPlayerTeam()},
                               {"UserCharacter", NameAndLevel(user.CharacterItem())},
                               {"UserWeapon", WeaponText(user.GetWeaponManager()->CurrentWeapon().get())},
                               {"OpponentId", PublicIdOf(*opponent.UserProfile())},
                               {"OpponentCharacter", NameAndLevel(opponent.CharacterItem())},
                               {"OpponentWeapon", WeaponText(opponent.GetWeaponManager()->CurrentWeapon().get())},
                               {"DeathReason", DeathReason(reason)}}));
}

// Turns scores by team into scores by side. For a local player in team B, an area owned by A and
// scores of 30 and 50, it sends opponentTeam, 50 as the user's points and 30 as the opponent's.
// For the points, any team but A is treated as B.
void SendAreaEvent(const char* eventId, float elapsedMatchTime, Team owner, float scoreTeamA, float scoreTeamB) {
    const MatchManager* match = RunningMatch();
    if (!match) return;
    const Team team = match->LocalPlayerTeam();
    SendEvent(eventId, {{"BattleId", match->MatchId()},
                        {"BattleTime", elapsedMatchTime},
                        {"ConquerAreaStatus", owner == Team::None ? "neutral"
                                              : owner == team     ? "userTeam"
                                                                  : "opponentTeam"},
                        {"UserTeamPoints", team == Team::A ? scoreTeamA : scoreTeamB},
                        {"OpponentTeamPoints", team == Team::A ? scoreTeamB : scoreTeamA}});
}

} // namespace

// Joins all loadouts into one string. With a dash as beforeCharacter, a Scout at level 3 and a
// single Rifle at level 2, the first loadout gives
// -Loadout0--Scout_3-Rifle_2-Nothing-Nothing-Nothing: two weapons, then two consumables. Items
// past the second of a kind are not written.
std::string LoadoutsText(const User::Loadouts& loadouts, std::string_view beforeCharacter) {
    const auto inSlot = [](const auto& items, size_t slot) {
        // The nullptr branch takes the type of items[slot] and becomes an empty shared_ptr, so
        // NameAndLevel can still deduce its item type.
        return NameAndLevel(slot < items.size() ? items[slot] : nullptr);
    };
    std::string text;
    for (size_t index = 0; index < loadouts.size(); ++index) {
        const User::Loadout& loadout = *loadouts[index];
        text += fmt::format("-Loadout{}-{}{}-{}-{}-{}-{}", index, beforeCharacter, NameAndLevel(loadout.character),
                            inSlot(loadout.weapons, 0), inSlot(loadout.weapons, 1), inSlot(loadout.consumables, 0),
                            inSlot(loadout.consumables, 1));
    }
    return text;
}

std::optional<MatchFacts> ReadRunningMatch() {
    // Unlike RunningMatch this accepts an empty match id; only a missing manager or local profile
    // gives nothing.
    if (!MatchManager::IsValid() || !MatchManager::Instance()->LocalProfile()) return std::nullopt;
    const MatchManager& match = *MatchManager::Instance();
    MatchFacts facts{.matchId = match.MatchId(),
                     .mapId = CurrentMapId(),
                     .gameMode = EnumName(match.CurrentGameMode()),
                     .team = EnumName(match.LocalPlayerTeam()),
                     .objectivePoints = match.LocalProfile()->objectivePoints};
    // Online it is the player's own copy of the profile that the server keeps up to date.
    if (const Ref<PlayerController> player = match.LocalPlayer()) {
        facts.kills = player->UserProfile()->kills;
        facts.deaths = player->UserProfile()->deaths;
    }
    // Without a network manager the player count and pings keep the defaults of MatchFacts, as
    // kills and deaths do without a local player.
    if (const Ref<MultiplayerManager> network = MultiplayerManager::Instance()) {
        facts.playerCount = network->PlayerCount();
        facts.maxPing = network->MaxPing();
        facts.minPing = network->MinPing();
        facts.meanPing = network->MeanPing();
    }
    return facts;
}

// MatchManager must exist by now, since the game mode is read from it without a test. The profile
// may be null: the event then goes out without the team, ranking and loadout parameters.
void MatchStart(const std::string& matchId, UniqueId mapId, const NetworkUserProfile* networkUserProfile) {
    if (isServer()) return;
    NoteMatchStart(matchId, mapId);
    Parameters parameters;
    AddPlayerStats(parameters);
    parameters.Set("BattleId", matchId);
    parameters.Set("Map", mapId);
    parameters.Set("GameMode", MatchManager::Instance()->CurrentGameMode());
    parameters.Set("BattleTimeStamp", Engine::Time::RealNow());
    if (networkUserProfile && networkUserProfile->publicProfile) {
        const User::PublicProfile& player = *networkUserProfile->publicProfile;
        parameters.Set("Team", TeamUtils::GetCode(networkUserProfile->UserTeam()));
        parameters.Set("UserTrophies", player.trophies);
        parameters.Set("TrueElo", player.trueElo);
        parameters.Set("UserLevel", player.level);
        parameters.Set("UserLeague", player.league);
        // Two dashes before each character, unlike the inventory snapshot.
        parameters.Set("Loadouts", LoadoutsText(player.loadouts, "-"));
    }
    SendEvent("MatchStart", parameters);
    SaveStartStats();
}

// Takes the figures of the match from the summary and asks nothing of MatchManager here, so they
// do not rely on the match still being there.
void MatchEnd(const MatchSummary& match) {
    if (isServer()) return;
    const Parameters figures{{"BattleId", match.matchId},
                             {"BattleResult", match.battleResult},
                             {"Map", match.mapId},
                             {"MatchTime", match.matchTime},
                             {"IsTimeOut", match.isTimeOut ? "true" : "false"},
                             {"BattlePosition", match.position},
                             {"BattleScore", match.score},
                             {"BattleKills", match.kills},
                             {"BattleDeaths", match.deaths},
                             {"GameMode", match.gameMode},
                             {"Team", TeamUtils::GetCode(match.team)},
                             {"UserTeamPoints", match.userTeamScore},
                             {"OpponentTeamPoints", match.opponentTeamScore},
                             {"OldTrophies", match.oldTrophies},
                             {"EarnedTrophies", match.earnedTrophies}};
    Parameters parameters;
    AddPlayerStats(parameters);
    for (const auto& [key, value] : figures) parameters.Set(key, value);
    SendEvent("MatchEnd", parameters);
    SetMatchRunning(false);
    // Or the next start would take it for a crash.
    Engine::Preferences::SetInt(MatchStartedKey, 0);
    Engine::Preferences::Save();
}

// Reports the local player's kills only, matching players by public id; both are tested for null
// before a profile is read. dataId may fail to parse or name no item that can be found, and then
// no event goes out.
void MatchKill(Ref<PlayerController> killer, Ref<PlayerController> killed, std::string_view dataId) {
    const MatchManager* match = RunningMatch();
    if (!match || !killer || !killed || PublicIdOf(*killer->UserProfile()) != PublicIdOf(*match->LocalProfile()))
        return;
    const std::optional<UniqueId> itemId = UniqueId::TryParse(dataId);
    if (const Ref<CollectibleItemData> item = itemId ? App::FindCollectible(*itemId) : nullptr)
        SendDuel("MatchKill", *match, *killer, *killed, *item);
}

// Has no victim argument and takes the local player to be the one who died, so it must be called
// for that player's deaths only. A killer without a PlayerController sends nothing.
void MatchDeath(Ref<Engine::SceneObject> whoKilled, Ref<CollectibleItemData> whatKilled) {
    const MatchManager* match = RunningMatch();
    if (!match || !whoKilled || !whatKilled) return;
    const Ref<PlayerController> killer = whoKilled->GetComponent<PlayerController>();
    const Ref<PlayerController> victim = MatchManager::GetPlayerByPublicId(PublicIdOf(*match->LocalProfile()));
    if (killer && victim) SendDuel("MatchDeath", *match, *victim, *killer, *whatKilled);
}

void PlayerEnteredConquestArea(float elapsedMatchTime, Team conqueredByTeam, float scoreTeamA, float scoreTeamB) {
    SendAreaEvent("EnterConquerArea", elapsedMatchTime, conqueredByTeam, scoreTeamA, scoreTeamB);
}

void PlayerLeftConquestArea(float elapsedMatchTime, Team conqueredByTeam, float scoreTeamA, float scoreTeamB) {
    SendAreaEvent("LeftConquerArea", elapsedMatchTime, conqueredByTeam, scoreTeamA, scoreTeamB);
}

// Uses the caller's match id without asking RunningMatch, as Respawn does, so neither depends on a
// match being up.
void DeployBattle(const std::string& matchId, int selectedLoadout) {
    SendEvent("DeployBattle", {{"BattleId", matchId}, {"SelectedLoadout", selectedLoadout}});
}

void Respawn(const std::string& matchId, int selectedLoadout) {
    SendEvent("Respawn", {{"BattleId", matchId}, {"SelectedLoadout", selectedLoadout}});
}

void UsedUltimate(const PlayerController& playerController) {
    const MatchManager* match = RunningMatch();
    const std::shared_ptr<CharacterDataItem>& character = playerController.CharacterItem();
    if (!match || !character) return;
    SendEvent("UsedUltimate", InBattle(*match, {{"CharacterName", character->Data()->Name()},
                                                {"CharacterLevel", character->GetCurrentLevel()}}));
}

void SwitchWeapon() {
    SendEvent("SwitchWeapon");
}

// currentAmmo has to be the count before the refill: 12 of 30 sends both numbers, while 30 of 30
// counts as no reload and sends nothing.
void ReloadWeapon(const WeaponDataItem& weapon, int currentAmmo) {
    const MatchManager* match = RunningMatch();
    const int clipSize = weapon.CurrentAttributes().clipSize;
    if (!match || currentAmmo >= clipSize) return;
    SendEvent(
        "ReloadWeapon",
        InBattle(*match, {{"UserWeapon", WeaponText(&weapon)}, {"CurrentAmmo", currentAmmo}, {"ClipSize", clipSize}}));
}

void ConsumableUsed(const ConsumableDataItem& consumable) {
    if (const MatchManager* match = RunningMatch())
        SendEvent("ConsumableUsed", InBattle(*match, {{"ConsumableName", consumable.Data()->Name()}}));
}

void OpenOptionsIngame() {
    SendEvent("OpenOptionsIngame");
}

// Old and new values are sent side by side even when nothing changed, so the caller has to keep a
// copy of the earlier options.
void CloseOptionsIngame(const IngameOptions& now, const IngameOptions& before) {
    const auto yesOrNo = [](bool on) { return on ? "yes" : "no"; };
    SendEvent("CloseOptionsIngame", {{"NewSensivity", now.sensivity},
                                     {"OldSensivity", before.sensivity},
                                     {"NewAutoAim", yesOrNo(now.autoAim)},
                                     {"OldAutoAim", yesOrNo(before.autoAim)},
                                     {"NewAutoCenter", yesOrNo(now.autoCenter)},
                                     {"OldAutoCenter", yesOrNo(before.autoCenter)},
                                     {"NewInvertY", yesOrNo(now.invertY)},
                                     {"OldInvertY", yesOrNo(before.invertY)}});
}

} // namespace Analytics
