#pragma once
#include "services/analytics/Analytics.h"

// The events of the login, and of the way into and out of a match.
namespace Analytics {

// The login, in order. The two that say "first" are sent every time too, with the one-time flag.
void ClientFirstConnect();
void ClientConnect();
void StartConnection();
void InjectMetagame();
void Authenticate();
void AuthenticationFail();
void ClientFirstConnectionSuccess();
void ClientConnectionSuccess();
void MenuLoaded();

// The way into a match.
void OpenPreBattlePopup();
void ClickBattle();
void WaitingForMatchRoom();
void FindMatchCanceled();
void FindMatch();
void MatchFound();
void FindMatchError(const std::string& reason);
/// The match server would not admit the player.
void ConnectionRefusedError(int code);
void ConnectionLost();

/// An answer of the game server did not match the client's state.
void RequestError();

} // namespace Analytics
