/*
 * Drives the debug entry into a match and the overlay that stays on top of it. The screen turns
 * its text fields into an address, a port and a map, and hands them to the multiplayer manager, or
 * to the app for an offline match. The overlay survives scene loads and reads each frame which
 * network roles run, to decide which of its groups are visible. Its client group is the exception:
 * the event for the local player shows it, and the frame check only hides it.
 */
#include "devtools/NetworkDebugScreen.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Format.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "match/manager/MatchManager.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(GameModeToggleDebug, FIELDS(_mode, _toggle))
DESCRIBE(NetworkDebugScreen, FIELDS(_ipInput, _mapInput, _gameModeToggles, _selected), PROPERTIES(ServerIp, ServerMap),
         METHODS(PlayTeamA, PlayTeamB, StartClientPlay, OnStartServer, PlaySingleplayer))
DESCRIBE(DebugUIControl, FIELDS(_clientGroup, _serverGroup, _ipText, _status, _bgCamera, deathsTeamA, deathsTeamB),
         METHODS(ShowHud, GoToMenus, Disconnect, UpdateDeaths))

namespace {

constexpr const char* LastIpKey = "LastIp";
constexpr const char* DefaultAddress = "127.0.0.1";

// Sums over the players now in the team's list, skipping empty entries, so the deaths of a player
// who is no longer listed drop out of the total.
int DeathsOf(Team team) {
    int deaths = 0;
    for (const Ref<PlayerController> player : MatchManager::GetPlayersByTeamList(team))
        if (player) deaths += player->UserProfile()->deaths;
    return deaths;
}

} // namespace

void GameModeToggleDebug::SetActive(bool on) {
    _toggle->SetIsOn(on);
}

std::string NetworkDebugScreen::ServerIp() const {
    return _ipInput->Text();
}

std::string NetworkDebugScreen::ServerMap() const {
    return _mapInput->Text();
}

void NetworkDebugScreen::OnStarted() {
    // Offers the address of the last join again, or this same machine when none has been saved.
    _ipInput->SetText(Preferences::GetText(LastIpKey, DefaultAddress));
    _mapInput->SetText("0");
    for (const Ref<GameModeToggleDebug> toggle : _gameModeToggles) toggle->SetActive(toggle->Mode() == _selected);
}

void NetworkDebugScreen::PlayTeamA() {
    // Set before the client starts, so that SelectedTeam is already right while it connects.
    // StartClientPlay called directly keeps the earlier choice.
    _selectedTeam = Team::A;
    StartClientPlay();
}

void NetworkDebugScreen::PlayTeamB() {
    _selectedTeam = Team::B;
    StartClientPlay();
}

void NetworkDebugScreen::StartClientPlay() {
    // Saved as typed, port included, and before connecting, so the text is kept even when the join
    // fails.
    Preferences::SetText(LastIpKey, ServerIp());
    Preferences::Save();
    UseAddress();
    MultiplayerManager::Instance()->StartClient();
}

void NetworkDebugScreen::UseAddress() const {
    MultiplayerManager& network = *MultiplayerManager::Instance();
    const std::string address = ServerIp();
    // For "host:7777" the address becomes "host" and the port 7777. Without a colon, find gives
    // npos, substr takes the whole text and the port stays as it was.
    const size_t colon = address.find(':');
    network.SetAddress(address.substr(0, colon));
    // Text after the colon that is not a number keeps the current port.
    if (colon != std::string::npos) network.SetPort(TryParseInt(address.substr(colon + 1)).value_or(network.Port()));
}

Ref<MapSceneData> NetworkDebugScreen::ChosenMap() const {
    // Text that is not a number becomes -1, which is no map's number; callers must check for a
    // null result.
    return MatchManager::Instance()->GetMap(TryParseInt(ServerMap()).value_or(-1));
}

void NetworkDebugScreen::OnStartServer() {
    const Ref<MapSceneData> map = ChosenMap();
    if (!map) return;
    UseAddress();
    // After a failed start both roles are stopped and the current scene is loaded again, which
    // brings the screen back in its starting state.
    if (MultiplayerManager::Instance()->StartServer(map)) return;
    MultiplayerManager::Instance()->StopBothRoles();
    Scenes::Load(GetObject().GetScene()->Name());
}

void NetworkDebugScreen::PlaySingleplayer() {
    // Reads the toggles as they stand now, not the preset mode; if several are on, the first in
    // the list wins.
    const auto toggle = std::ranges::find_if(_gameModeToggles, [](auto any) { return any->GetToggle()->IsOn(); });
    if (!ChosenMap() || toggle == _gameModeToggles.end() || !App::PrivateUser()) return;
    App::PlaySingleplayerMatch(ChosenMap(), (*toggle)->Mode(), {});
    Destroy(GetObject());
}

void DebugUIControl::OnStarted() {
    GetObject().KeepAcrossScenes();
    // Since this object outlives its scene, loading that scene again brings a second one. The
    // newcomer removes all others, so one overlay is left.
    for (const Ref<DebugUIControl> earlier : Scenes::FindComponents<DebugUIControl>())
        if (earlier != this) Destroy(earlier->GetObject());
    CallRepeating(10, 5, &DebugUIControl::UpdateDeaths);
    MatchManager::Instance()->EventLocalPlayerSet.Add(this, &DebugUIControl::ShowHud);
    _bgCamera->SetActive(false);
    _ipText->SetText("");
    _status->SetText("");
}

void DebugUIControl::OnFrame() {
    _serverGroup->SetActive(NetworkManager::Server().IsRunning());
    // The background camera is on just while a server runs in this process.
    _bgCamera->SetActive(_serverGroup->ActiveSelf());
    // Runs on every frame without a client, so the client group cannot stay visible after a
    // disconnect.
    if (!NetworkManager::Client().IsRunning()) GoToMenus();
}

void DebugUIControl::Disconnect() {
    // The network stops before the match state is reset and the scene is left; this overlay itself
    // is carried over into the next scene.
    MultiplayerManager::Instance()->StopBothRoles();
    MatchManager::Instance()->Reset();
    Scenes::Load(Scenes::NameAt(1));
}

void DebugUIControl::UpdateDeaths() {
    // Without a running server the last counts are kept, not set to zero.
    if (!NetworkManager::Server().IsRunning()) return;
    deathsTeamA = DeathsOf(Team::A);
    deathsTeamB = DeathsOf(Team::B);
}
