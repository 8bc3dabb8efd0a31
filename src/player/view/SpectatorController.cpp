/*
 * Moves the view from a dead player to the killer after a delay, and on to somebody else if the
 * followed player ceases to exist. PlayerKilled starts the wait, FollowPlayer begins spectating,
 * and Watch points the cameras at a player. OnFrame does work only while spectating, and
 * StopSpectating or Reset ends it.
 */
#include "player/view/SpectatorController.h"

#include "base/Fields.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"

DESCRIBE(SpectatorController, FIELDS(_deathSpectateTime, _cameraOffset), PROPERTIES(SpectatingPlayer))

void SpectatorController::OnStarted() {
    MatchManager::Instance()->EventLocalPlayerSet.Add(this, &SpectatorController::Reset);
}

// The local player is taken now, so the wait keeps the one who died even if another is set
// meanwhile.
void SpectatorController::PlayerKilled(Ref<PlayerController> killer) {
    StartRoutine(FollowAfterDelay(MatchManager::Instance()->LocalPlayer(), killer));
}

Routine SpectatorController::FollowAfterDelay(Ref<PlayerController> died, Ref<PlayerController> killer) {
    co_await Seconds{_deathSpectateTime};
    // The killer may have died or gone during the wait, in which case the view stays as it is.
    if (killer && killer->IsAlive()) FollowPlayer(died, killer);
}

void SpectatorController::FollowPlayer(Ref<PlayerController> died, Ref<PlayerController> killer) {
    if (!died || !killer) return;
    // Drops the subscription to the player followed before, while the reference to that player is
    // still held.
    Reset();
    _isSpectating = true;
    WakeHooks(HasFrame);
    SetPlayerCameraState(died, false);
    died->GetPerspectiveControl()->DisableCameras();
    Watch(killer);
    killer->OnDied.Add(this, &SpectatorController::SpectatingPlayerKilled);
}

void SpectatorController::Watch(Ref<PlayerController> player) {
    _spectatingPlayer = player;
    SetPlayerCameraState(player, true);
    if (!player->IsLocalHuman()) player->GetPerspectiveControl()->SetThirdPersonOffset(_cameraOffset);
    player->GetPerspectiveControl()->SwitchToThirdPersonInstant();
}

// The reference is kept, so OnFrame doesn't choose another player while the camera looks at the
// dead one.
void SpectatorController::SpectatingPlayerKilled(Ref<PlayerController> player) {
    player->OnDied.Remove(this, &SpectatorController::SpectatingPlayerKilled);
    player->GetPerspectiveControl()->StartLookAtDeadPlayerRoutine(player);
}

void SpectatorController::OnFrame() {
    // Only spectating wakes it.
    if (!_isSpectating) return IdleHooks(HasFrame);
    // Goes on only when the reference has become empty during spectating. The first living player
    // other than the local human is taken, else the local player; with neither, the next frame
    // tries again.
    if (_spectatingPlayer) return;
    for (const Ref<PlayerController> player : MatchManager::GetAllPlayers())
        if (player && !player->IsLocalHuman() && player->IsAlive()) return Watch(player);
    if (const Ref<PlayerController> own = MatchManager::Instance()->LocalPlayer()) Watch(own);
}

void SpectatorController::StopSpectating() {
    // Also ends a delay still running, which Reset alone doesn't. The cameras go off before Reset
    // forgets whose they are.
    StopAllRoutines();
    if (_spectatingPlayer) {
        SetPlayerCameraState(_spectatingPlayer, false);
        _spectatingPlayer->GetPerspectiveControl()->DisableCameras();
    }
    Reset();
}

void SpectatorController::Reset() {
    if (_spectatingPlayer) _spectatingPlayer->OnDied.Remove(this, &SpectatorController::SpectatingPlayerKilled);
    _spectatingPlayer = nullptr;
    _isSpectating = false;
}

/// The local human's cameras are left to its perspective control.
void SpectatorController::SetPlayerCameraState(Ref<PlayerController> player, bool active) {
    if (player && !player->IsLocalHuman()) player->FpsCamera()->GetObject().SetActive(active);
}
