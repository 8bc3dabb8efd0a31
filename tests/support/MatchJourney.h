#pragma once
#include "core/GameMode.h"
#include "support/DrivenGame.h"

class TestBackend;

// The ways into a match, for journeys that are about what happens there.

/// The local human's player object, as a target.
inline constexpr const char* LocalPlayer = "/PlayerController[IsLocalHuman=true]";

struct OfflineMatchChoice {
    GameMode mode = GameMode::TeamDeathMatch;
    /// Keys of the definitions: "harbour", "rockets", "carbine", "grenade". An empty one leaves the player's own.
    std::string map = "harbour";
    std::string hero, weapon, consumable;
    bool bots = true;
    bool infiniteUltimate = false;
    /// Seconds of regular time.
    float matchTime = 240;
};

/// From the "Sandbox" scene to the start of play. The player has yet to deploy: see `Deploy`.
void StartOfflineMatch(DrivenGame& game, const OfflineMatchChoice& choice = {});
/// Presses Battle on the home screen and on the pre-battle screen, and passes by the advice that may come.
void SearchFromHome(DrivenGame& game);
/// The same from the pre-battle screen.
void SearchFromPreBattle(DrivenGame& game);
/// From the home screen, through the pre-battle screen, to the start of play in an online match. The player has yet
/// to deploy: see `Deploy`.
void BattleFromHome(DrivenGame& game);
/// Taps the first loadout's card on the spawn screen, and waits until the player is on the field; a player online who
/// went in by herself while the match waited for others is there already. In the sandbox's offline matches, which
/// have no spawn screen, enters as that card does.
void Deploy(DrivenGame& game);
/// Waits until the local player is alive in the arena: one who fell is let back by the spawn screen, which deploys
/// them again by itself.
void WaitInTheArena(DrivenGame& game, double seconds = 60);
/// What the game may do by itself, besides moving, aiming and shooting, when it plays the local human.
struct AutoPlayChoice {
    /// Use the ultimate and the consumables.
    bool skills = true;
    /// Change weapons now and then.
    bool switchWeapons = true;
};

/// From now on the game plays the local human. Called again, it may hold back more; what it held back stays so.
void AutoPlay(DrivenGame& game, const AutoPlayChoice& choice = {});

/// Shortens the waits and the match on the match servers of the back ends that are started while it lives.
class QuickMatches {
public:
    /// A match starts as soon as `players` are there, and bots fill the teams up to `teamSize`.
    QuickMatches(int players, int matchSeconds, int teamSize = 4);
    /// And the first shot of the first human player kills two enemies at once.
    void ArrangeDoubleKill() const;
    /// And every human player's ultimate is ready whenever it is not in use.
    void ChargeUltimate() const;
    /// And no score ends a match, only its clock.
    void NeverEndByScore() const;
    ~QuickMatches();
};

/// A player's own game for `BattleTogether`, which runs in real time.
DrivenGame::Options OnlinePlayer(const TestBackend& backend, std::string name = {});
/// The players, on the home screen, press Battle there and on the pre-battle screen one after the other, so that they
/// join the teams by turns; waits for the start of play. The back end needs a match server.
void BattleTogether(const TestBackend& backend, const std::vector<DrivenGame*>& players,
                    GameMode mode = GameMode::TeamDeathMatch, const std::string& map = "harbour");

/// A client for `StartOnlineMatch`, which runs in real time.
DrivenGame::Options OnlineClient(const TestBackend& backend, std::string name = {});
/// A shortcut for journeys about what happens in a match: the clients, which start in the "Sandbox" scene, search
/// from its developer login (the players' road is `BattleTogether`'s, in Journey.Hud). As `BattleTogether` otherwise.
void StartOnlineMatch(const TestBackend& backend, const std::vector<DrivenGame*>& clients,
                      GameMode mode = GameMode::TeamDeathMatch, const std::string& map = "harbour");

/// Waits until the online clients have logged in, has the operator give the commands ("skip-tutorial all"), and
/// starts the clients again, so that they log in to what the commands changed. They are in the sandbox again then.
void RestartAfter(const TestBackend& backend, const std::vector<DrivenGame*>& clients,
                  const std::vector<std::string>& commands);
/// Two new players (`OnlinePlayer`) come past the tutorial to the home screen with the operator's grants ("score
/// 1499"), and play a Conquest match with bots on opposite sides, by themselves, until it ends; a tie goes to
/// overtime, so one side wins. Gives the game whose side won.
DrivenGame& PlayUntilOneWins(const TestBackend& backend, DrivenGame& one, DrivenGame& other,
                             const std::vector<std::string>& grants = {});

/// The built file of the one arena that is not in the package.
std::filesystem::path BuiltBundle();
/// Makes the back end serve that bundle with one byte changed, until the file returned is removed.
std::filesystem::path DamageBundle(const TestBackend& backend);
