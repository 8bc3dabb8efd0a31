/*
 * Sends the named events of the login and of the search for a match, mostly without parameters.
 * The caller decides the moment and the order; no state is kept here. The search events add the
 * player's squad, read when the event is sent.
 */
#include "services/analytics/ConnectionEvents.h"

#include "app/App.h"
#include "server/api/ClanRecords.h"
#include "social/ClanManager.h"

namespace Analytics {
namespace {

// Only a flag passed along with the event; nothing here holds back a second send.
constexpr bool OneTime = true;

std::string SquadId() {
    // `App` may not exist at this point, so it is tested before its clan manager is asked for.
    const Ref<ClanManager> clans = App::IsValid() ? App::GetClanManager() : nullptr;
    const auto squad = clans ? clans->LocalPlayerSquad() : nullptr;
    // No clan manager, no squad and an empty squad id all read "none".
    return squad && !squad->squadId.IsEmpty() ? squad->squadId.ToString() : "none";
}

} // namespace

void ClientFirstConnect() {
    SendEvent("ClientFirstConnect", {}, OneTime);
}

void ClientConnect() {
    SendEvent("ClientConnect");
}

void StartConnection() {
    SendEvent("StartConnection");
}

void InjectMetagame() {
    SendEvent("InjectMetagame");
}

void Authenticate() {
    SendEvent("Authenticate");
}

void AuthenticationFail() {
    SendEvent("AuthenticationFail");
}

void ClientFirstConnectionSuccess() {
    SendEvent("ClientFirstConnectionSuccess", {}, OneTime);
}

void ClientConnectionSuccess() {
    SendEvent("ClientConnectionSuccess");
}

void MenuLoaded() {
    SendEvent("MenuLoaded");
}

void OpenPreBattlePopup() {
    SendEvent("OpenPreBattlePopup");
}

void ClickBattle() {
    SendEvent("ClickBattle");
}

void WaitingForMatchRoom() {
    SendEvent("WaitingForMatchRoom");
}

void FindMatchCanceled() {
    SendEvent("FindMatchCanceled");
}

void FindMatch() {
    SendEvent("FindMatch", {{"SquadId", SquadId()}});
}

void MatchFound() {
    // Read anew, so it can differ from the squad sent with `FindMatch` if the player changed
    // squads meanwhile.
    SendEvent("MatchFound", {{"SquadId", SquadId()}});
}

void FindMatchError(const std::string& reason) {
    SendEvent("FindMatchError", {{"Reason", reason}});
}

void ConnectionRefusedError(int code) {
    // The event name lacks the "Error" of the function's name, and the key is in lower case.
    SendEvent("ConnectionRefused", {{"code", code}});
}

void ConnectionLost() {
    SendEvent("ConnectionLost");
}

void RequestError() {
    SendEvent("RequestError");
}

} // namespace Analytics
