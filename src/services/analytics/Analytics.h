#pragma once
#include "core/services/Parameters.h"

/// The game's analytics facade. This header has what all events share; each family of events adds its functions to the
/// namespace in a header of its own. The match server sends nothing.
namespace Analytics {

using Vexlo::Parameters;

/// The attribution service's event token for in-app purchases.
inline constexpr const char* AdjustIAP = "k7pw4x";

/// A one-time event is sent at every call too; the flag is for the service.
void SendEvent(const std::string& eventId, const Parameters& parameters = {}, bool oneTime = false);
bool isServer();

/// Reports a match that the previous run did not leave, because it was killed in the background or crashed.
void StartGame();
void OnApplicationPause(bool pause);
/// A quit, asked for by the player or by a signal, ends the run cleanly: the next start reports no lost match.
void OnApplicationQuit();
/// The application went to the background during the running match. The match code clears it.
bool Minimized();
void SetMinimized(bool minimized);
/// The client lost or left a running match.
void LeaveGame(const std::string& reason);
/// Call it with each update of the match clock: it sends an event whenever a multiple of 30 seconds is passed.
void PlayerMatchHistory(float elapsedMatchTime, float scoreTeamA, float scoreTeamB);

/// The match's figures in the preferences. The two that save tell whether there was a match to save.
bool SaveStartStats();
bool SaveStats();
void ResetStats();
void LoadStats(Parameters& parameters);
/// Adds "PlayCount".
void AddPlayerStats(Parameters& parameters);

/// Why the balances are about to change, for the soft- and hard-currency events...
void SetupCurrencyVar(std::string kind, std::string itemBought = {});
void ClearCurrencyVar();
/// ...and for the card events.
void SetupCurrencyItemVar(std::string kind, std::string itemBought = {});
void ClearCurrencyItemVar();
/// Both at once, as the flows that open chests or upgrade with cards and coins tag what they spend and win.
void SetupCurrencyVars(const std::string& kind, const std::string& itemBought = {});
void ClearCurrencyVars();

/// Both contexts for as long as it lives, however the flow that holds it ends.
class CurrencyScope {
public:
    explicit CurrencyScope(const std::string& kind, const std::string& itemBought = {}) {
        SetupCurrencyVars(kind, itemBought);
    }
    ~CurrencyScope() { ClearCurrencyVars(); }
    CurrencyScope(const CurrencyScope&) = delete;
    CurrencyScope& operator=(const CurrencyScope&) = delete;
};

void SetLastButtonClicked(std::string identifier);

} // namespace Analytics
