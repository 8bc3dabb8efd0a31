#pragma once
#include "base/DateTime.h"
#include "core/UniqueId.h"
#include "core/services/Parameters.h"

#include <memory>
#include <string_view>
#include <vector>

namespace User {
struct Loadout;
}

// What the families of analytics events share with each other. The rest of the game has no use for it.
namespace Analytics {

/// The preferences that carry a running match across a killed or crashed process.
inline constexpr const char* MatchStartedKey = "MatchStarted";
inline constexpr const char* MatchIdKey = "MatchId";
inline constexpr const char* PausedKey = "Paused";

/// The running match as the local player sees it.
struct MatchFacts {
    std::string matchId;
    UniqueId mapId;
    /// The names of the enumerators.
    std::string gameMode;
    std::string team;
    int kills = 0;
    int deaths = 0;
    float objectivePoints = 0;
    int playerCount = 0;
    int maxPing = 0;
    int minPing = 0;
    int meanPing = 0;
};

/// None without a match manager or a local profile.
std::optional<MatchFacts> ReadRunningMatch();

/// For each loadout i: "-Loadout", i, "-", then `beforeCharacter` and the character's name_level pair, then "-" and
/// the pair of each of the two weapons and the two consumables; "Nothing" stands for an empty slot.
std::string LoadoutsText(const std::vector<std::shared_ptr<User::Loadout>>& loadouts, std::string_view beforeCharacter);

struct CurrencyContext {
    std::string kind;
    std::string itemBought;

    /// Adds "Kind" and "ItemBought", each unless it is empty.
    void AddTo(Vexlo::Parameters& parameters) const;
};

struct State {
    DateTime tutorialStart;
    DateTime tutorialMatchStartTime;
    UniqueId mapId;
    std::string lastButtonClicked;
    int homeCount = 0;
    int loadoutCount = 0;
    int upgradeCount = 0;
    CurrencyContext currencyVariation;
    CurrencyContext currencyItemVariation;
    /// A match or a tutorial match is running on this client.
    bool matchStarted = false;
    /// The elapsed match time at the last history check.
    float matchHistoryTime = 0;
    bool minimized = false;
    std::function<std::optional<MatchFacts>()> readMatch = &ReadRunningMatch;
};

State& GetState();

/// Sets whether a match is running, and restarts the history timer.
void SetMatchRunning(bool running);
/// The bookkeeping before the match-start event; `SaveStartStats` follows the event.
void NoteMatchStart(const std::string& matchId, UniqueId mapId);

} // namespace Analytics
