#include "match/manager/MatchDrill.h"

#include "base/Log.h"
#include "combat/weapons/WeaponManager.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"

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

std::optional<MatchDrill> MatchDrill::Named(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name != "double-kill") throw std::invalid_argument("There is no drill named " + std::string(name));
    return MatchDrill{};
}

void MatchDrill::Step() {
    if (MatchManager::State() == MatchState::Lobby) *this = MatchDrill{};
    if (_done || !MatchManager::MatchRunning()) return;
    if (!_shooter) {
        for (const Ref<PlayerController> player : MatchManager::GetAllPlayers())
            if (player && !player->IsBot() && Armed(*player)) _shooter = player;
        if (!_shooter) return;
        _roundsAtStart = _shooter->GetWeaponManager()->CurrentAmmo();
        return;
    }
    if (!Armed(*_shooter)) return;
    if (_shooter->GetWeaponManager()->CurrentAmmo() >= _roundsAtStart) return;
    KillTwoEnemiesOf(*_shooter);
}

void MatchDrill::KillTwoEnemiesOf(PlayerController& killer) {
    MatchManager::Players enemies = MatchManager::GetPlayersByTeam(TeamUtils::GetEnemy(killer.GetTeam()));
    std::erase_if(enemies, [](const Ref<PlayerController>& enemy) { return !enemy || !Exposed(*enemy); });
    std::ranges::stable_partition(enemies, [](const Ref<PlayerController>& enemy) { return enemy->IsBot(); });
    if (enemies.size() < 2) return;
    _done = true;
    Log::Info("Drill: {} kills two at once", killer.GetObject().Name());
    for (size_t i = 0; i < 2; ++i) enemies[i]->GetHealth()->TakeDamage(Lethal, killer.Identity(), Vector3::Zero, false);
}
