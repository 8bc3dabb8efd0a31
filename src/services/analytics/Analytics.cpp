/*
 * Sends the game's analytics events and remembers enough about a running match to report one that
 * the previous run lost. NoteMatchStart writes marks to the preferences, pausing updates them, and
 * a clean quit during a match clears them; StartGame, at the next launch, turns leftover marks
 * into a LeaveGame event. The match's figures are stored in the preferences too, read through the
 * state's readMatch callback. What needs to last for this run alone, such as the match clock and
 * the currency contexts, lives in one shared State. SendEvent drops everything on the server.
 */
#include "services/analytics/Analytics.h"

#include "base/Log.h"
#include "engine/assets/Preferences.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/FrameLoop.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/AnalyticsState.h"

namespace Analytics {
namespace Preferences = Engine::Preferences;
namespace {

constexpr int HistoryIntervalSeconds = 30;

// The lists are split by the type in the preferences, and reset and load rely on that. Kills and
// deaths are here because WriteStats stores them as text. WriteStats doesn't touch Weapon and
// CountSkills.
constexpr std::array TextStats = {"BattleId",    "Map",          "GameMode",   "Weapon",
                                  "BattleKills", "BattleDeaths", "CountSkills"};
constexpr std::array IntStats = {"RealPlayersCount", "PingMax", "PingMin", "PingAvg"};
constexpr const char* PointsStat = "PlayerPoints";

// Shared by the whole namespace; GetState hands out a reference to it, so changes made elsewhere
// take effect here at once.
State state;

ENGINE_ON_RESET([] { state = {}; })

std::string StatKey(const char* stat) {
    return std::string("Stats.") + stat;
}

void WriteStats(const MatchFacts& match) {
    Preferences::SetText("Stats.BattleId", match.matchId);
    // The map comes from NoteMatchStart and not from the match facts, so that call has to come
    // first.
    Preferences::SetText("Stats.Map", state.mapId.ToString());
    Preferences::SetText("Stats.GameMode", match.gameMode);
    Preferences::SetText("Stats.BattleKills", ToText(match.kills));
    Preferences::SetText("Stats.BattleDeaths", ToText(match.deaths));
    // Cuts off the fraction, so 12.9 is stored as 12, though still as a float.
    Preferences::SetFloat("Stats.PlayerPoints", std::trunc(match.objectivePoints));
    Preferences::SetInt("Stats.RealPlayersCount", match.playerCount);
    Preferences::SetInt("Stats.PingMax", match.maxPing);
    Preferences::SetInt("Stats.PingMin", match.minPing);
    Preferences::SetInt("Stats.PingAvg", match.meanPing);
    Preferences::Save();
}

// Turns an exception from the reader into "no match", so that saving figures can't interrupt a
// pause or a match start.
std::optional<MatchFacts> TryReadMatch() {
    try {
        return state.readMatch();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return std::nullopt;
    }
}

void SendMatchHistory(const MatchFacts& match, int battleTime, float scoreTeamA, float scoreTeamB) {
    // Any team other than "A", an empty one included, is treated as the second side, and the
    // scores are swapped accordingly.
    const bool inTeamA = match.team == "A";
    SendEvent("MatchHistory", {{"BattleId", match.matchId},
                               {"BattleTime", battleTime},
                               {"GameMode", match.gameMode},
                               {"Team", match.team},
                               {"Map", match.mapId},
                               {"BattleKills", match.kills},
                               {"BattleDeaths", match.deaths},
                               {"UserTeamPoints", inTeamA ? scoreTeamA : scoreTeamB},
                               {"OpponentTeamPoints", inTeamA ? scoreTeamB : scoreTeamA}});
}

/// What tells the next start that a match was not left.
void ForgetMatchMarks() {
    Preferences::SetInt(PausedKey, 0);
    Preferences::SetInt(MatchStartedKey, 0);
    Preferences::SetText(MatchIdKey, "");
    Preferences::Save();
}

} // namespace

State& GetState() {
    return state;
}

void SendEvent(const std::string& eventId, const Parameters& parameters, bool oneTime) {
    // The server check sits here so that callers needn't repeat it for the sending itself.
    if (!isServer()) Vexlo::Modules::Analytics::LogEvent(eventId, parameters, oneTime);
}

bool isServer() {
    return Engine::NetworkServer::Main().IsRunning();
}

void StartGame() {
    // Tested before the crash mark, because a match killed in the background has both marks set
    // and would otherwise be reported as a crash.
    if (Preferences::GetInt(PausedKey) == 1) {
        Log::Info("App Killed");
        LeaveGame("AppKilled");
    } else if (Preferences::GetInt(MatchStartedKey) == 1) {
        Log::Info("App Crashed");
        LeaveGame("AppCrashed");
    } else {
        return;
    }
    // Comes after LeaveGame, which still reads the match id from the marks. Clearing them keeps
    // the next launch from reporting the same match again.
    ForgetMatchMarks();
}

void OnApplicationPause(bool pause) {
    if (!state.matchStarted) return;
    // Figures are saved when going to the background and not on return. If they can't be saved,
    // the paused mark keeps its former value.
    if (!pause || SaveStats()) {
        Preferences::SetInt(PausedKey, pause ? 1 : 0);
        Preferences::Save();
    }
    state.minimized = true;
}

void OnApplicationQuit() {
    // Only this run's match: the marks of a run that did crash wait for the login that reports them.
    if (!state.matchStarted) return;
    SetMatchRunning(false);
    ForgetMatchMarks();
}

bool Minimized() {
    return state.minimized;
}

void SetMinimized(bool minimized) {
    state.minimized = minimized;
}

void SetMatchRunning(bool running) {
    state.matchStarted = running;
    // Zero means that no clock update has come yet. PlayerMatchHistory then just records the first
    // one, so joining at 95 s sends nothing for the intervals already past.
    state.matchHistoryTime = 0;
}

void NoteMatchStart(const std::string& matchId, UniqueId mapId) {
    SetMatchRunning(true);
    Preferences::SetInt(MatchStartedKey, 1);
    Preferences::SetText(MatchIdKey, matchId);
    // Saved at once, since a crash leaves no later chance to do it.
    Preferences::Save();
    state.mapId = mapId;
}

void LeaveGame(const std::string& reason) {
    if (isServer()) return;
    SetMatchRunning(false);
    // Read from the preferences because, after a restart, the state in memory knows nothing of the
    // lost match.
    const std::string matchId = Preferences::GetText(MatchIdKey);
    SendEvent("LeaveGame", {{"BattleId", matchId.empty() ? UniqueId::Empty.ToString() : matchId}, {"Reason", reason}});
}

void PlayerMatchHistory(float elapsedMatchTime, float scoreTeamA, float scoreTeamB) {
    if (isServer()) return;
    // Counts full intervals. Going from 59.98 to 60.02 raises it from 1 to 2 and sends a
    // BattleTime of 60; a jump from 29 to 95 sends one event, with 90.
    const int intervals = static_cast<int>(elapsedMatchTime / HistoryIntervalSeconds);
    // Called every physics step: the match is read only once another interval has passed. Until it can be read, the
    // interval stays due.
    if (state.matchStarted && state.matchHistoryTime > 0 && elapsedMatchTime > state.matchHistoryTime &&
        static_cast<int>(state.matchHistoryTime / HistoryIntervalSeconds) < intervals) {
        const std::optional<MatchFacts> match = state.readMatch();
        if (!match || match->matchId.empty()) return;
        SendMatchHistory(*match, intervals * HistoryIntervalSeconds, scoreTeamA, scoreTeamB);
    }
    // Skipped by the return above when the match can't be read, which is what keeps the interval
    // due. Otherwise the clock is recorded at each call, also when it ran backwards.
    state.matchHistoryTime = elapsedMatchTime;
}

bool SaveStartStats() {
    const std::optional<MatchFacts> match = TryReadMatch();
    // Members not named here take their defaults, so the kills, points and pings of an earlier
    // match are overwritten.
    if (match) WriteStats({.matchId = match->matchId, .gameMode = match->gameMode, .playerCount = match->playerCount});
    return match.has_value();
}

bool SaveStats() {
    // On the server the match isn't read at all, and the result is false.
    const std::optional<MatchFacts> match = isServer() ? std::nullopt : TryReadMatch();
    if (match) WriteStats(*match);
    return match.has_value();
}

void ResetStats() {
    for (const char* stat : TextStats) Preferences::SetText(StatKey(stat), "");
    Preferences::SetFloat(StatKey(PointsStat), 0);
    for (const char* stat : IntStats) Preferences::SetInt(StatKey(stat), 0);
    Preferences::Save();
}

void LoadStats(Parameters& parameters) {
    if (isServer()) return;
    // The "Stats." prefix belongs to the preferences alone: "Stats.Map" goes out as "Map".
    for (const char* stat : TextStats) parameters.Set(stat, Preferences::GetText(StatKey(stat)));
    parameters.Set(PointsStat, Preferences::GetFloat(StatKey(PointsStat)));
    for (const char* stat : IntStats) parameters.Set(stat, Preferences::GetInt(StatKey(stat)));
}

// Empty members are left out, so a cleared context adds nothing to an event.
void CurrencyContext::AddTo(Parameters& parameters) const {
    if (!kind.empty()) parameters.Set("Kind", kind);
    if (!itemBought.empty()) parameters.Set("ItemBought", itemBought);
}

void SetupCurrencyVar(std::string kind, std::string itemBought) {
    state.currencyVariation = {std::move(kind), std::move(itemBought)};
}

void ClearCurrencyVar() {
    state.currencyVariation = {};
}

void SetupCurrencyItemVar(std::string kind, std::string itemBought) {
    state.currencyItemVariation = {std::move(kind), std::move(itemBought)};
}

void ClearCurrencyItemVar() {
    state.currencyItemVariation = {};
}

void SetupCurrencyVars(const std::string& kind, const std::string& itemBought) {
    SetupCurrencyVar(kind, itemBought);
    SetupCurrencyItemVar(kind, itemBought);
}

// Empties both contexts and doesn't bring back earlier ones, so a CurrencyScope that ends inside
// another also clears the outer one's tags.
void ClearCurrencyVars() {
    ClearCurrencyVar();
    ClearCurrencyItemVar();
}

void SetLastButtonClicked(std::string identifier) {
    state.lastButtonClicked = std::move(identifier);
}

} // namespace Analytics
