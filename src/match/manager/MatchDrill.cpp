/*
 * Carries out one named drill, driven by a call to Step on each server frame. Step starts the
 * drill afresh in the lobby, waits for the match to run and then goes to the branch of its kind.
 * The double kill and the endless match happen once and then set the done flag; charging never
 * sets it and repeats each frame. All players and the objective come from MatchManager, so the
 * drill keeps nothing but its shooter, the starting rounds and that flag.
 */
#include "match/manager/MatchDrill.h"

#include "base/Log.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"

#include <algorithm>
#include <stdexcept>

namespace {

/// More than any hero can take.
constexpr float Lethal = 1e6f;

bool Armed(const PlayerController& player) {
    return player.IsAlive() && player.GetWeaponManager();
}

/// One that a shot could kill.
bool Exposed(const PlayerController& player) {
    return player.IsAlive() && !player.IsSafeRespawn();
}

} // namespace

// The kinds are tied to the names by position, so a change in the order of Names has to be made
// here too.
std::optional<MatchDrill> MatchDrill::Named(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name == Names[0]) return MatchDrill{Kind::DoubleKill};
    if (name == Names[1]) return MatchDrill{Kind::ChargedUltimate};
    if (name == Names[2]) return MatchDrill{Kind::Endless};
    throw std::invalid_argument("There is no drill named " + std::string(name));
}

void MatchDrill::Step() {
    // Replacing the whole object clears the shooter, the rounds and the done flag but keeps the
    // kind, so the next match gets the drill again.
    if (MatchManager::State() == MatchState::Lobby) *this = MatchDrill{_kind};
    if (_done || !MatchManager::MatchRunning()) return;
    if (_kind == Kind::ChargedUltimate) return ChargeHumans();
    if (_kind == Kind::Endless) {
        // Without an objective yet, the flag stays unset and the next frame tries again.
        if (const Ref<GameModeController> objective = MatchManager::Instance()->GetObjective()) {
            objective->SetDontEndMatch(true);
            _done = true;
        }
        return;
    }
    if (!_shooter) {
        const MatchManager::Players players = MatchManager::GetAllPlayers();
        // The search runs through team A before team B, so with armed humans on both sides the
        // shooter is from A.
        const auto first = std::ranges::find_if(
            players, [](const Ref<PlayerController>& player) { return player && !player->IsBot() && Armed(*player); });
        if (first == players.end()) return;
        _shooter = *first;
        _roundsAtStart = _shooter->GetWeaponManager()->CurrentAmmo();
    }
    // The shooter may have died since being chosen. The step below reads their weapon manager, so
    // it waits until they are armed again.
    if (!Armed(*_shooter)) return;
    StepDoubleKill();
}

void MatchDrill::ChargeHumans() {
    // Every human, so that one who leaves and comes back, as another hero, is charged too.
    for (const Ref<PlayerController>& player : MatchManager::GetAllPlayers())
        if (player && !player->IsBot() && Armed(*player)) Charge(*player);
}

void MatchDrill::StepDoubleKill() {
    // With 30 rounds at the start, nothing happens at 30 and the kill follows at 29. If too few
    // enemies are exposed then, later frames try again for as long as the count stays below 30.
    if (_shooter->GetWeaponManager()->CurrentAmmo() >= _roundsAtStart) return;
    KillTwoEnemiesOf(*_shooter);
}

void MatchDrill::Charge(PlayerController& player) {
    UltimateManager& ultimate = Require(player.GetUltimateManager());
    if (ultimate.UsingUltimate() || ultimate.CanActivate()) return;
    // Adds just what is missing: with a cooldown of 60 and a timer at 45, it adds 15.
    ultimate.AddUltimateTime(ultimate.UltimateCoolDownTime() - ultimate.UltimateCoolDownTimer());
}

void MatchDrill::KillTwoEnemiesOf(PlayerController& killer) {
    MatchManager::Players enemies = MatchManager::GetPlayersByTeam(TeamUtils::GetEnemy(killer.GetTeam()));
    // Works on a local copy of the team, so neither this filter nor the reordering touches the
    // manager's list. Enemies who are dead or under respawn protection go first, as the count
    // below must hold only those who can be killed now.
    std::erase_if(enemies, [](const Ref<PlayerController>& enemy) { return !enemy || !Exposed(*enemy); });
    std::ranges::stable_partition(enemies, [](const Ref<PlayerController>& enemy) { return enemy->IsBot(); });
    // One exposed enemy is not enough; returning before the flag is set leaves the drill pending.
    if (enemies.size() < 2) return;
    _done = true;
    Log::Info("Drill: {} kills two at once", killer.GetObject().Name());
    for (size_t i = 0; i < 2; ++i) enemies[i]->GetHealth()->TakeDamage(Lethal, killer.Identity(), Vector3::Zero, false);
}
