/*
 * Passes an ultimate's shot and hit effects on to the hero's model and the effects manager. SetUp
 * must come first, since it stores the player and creates the manager that the other calls use.
 */
#include "combat/ultimates/RemoteUltimate.h"

#include "base/Fields.h"
#include "player/controller/PlayerController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "presentation/effects/FXManager.h"

DESCRIBE(RemoteUltimate, FIELDS(_hitFeedback), OPTIONAL(_ultObject, _onShoot))

void RemoteUltimate::SetUp(PlayerController& player) {
    _player = player;
    if (!player.IsServer()) _hitFeedbackManager = Engine::Instantiate(_hitFeedback, GetObject());
}

void RemoteUltimate::ShootFeedback() {
    if (!GetObject().ActiveInHierarchy()) return;
    _player->GetPerspectiveControl()->GetPlayerModel()->ShootUltimate();
    _onShoot.Raise();
}

void RemoteUltimate::HitEffect(Vector3 position, Vector3 hitNormal, FXHitMaterial material) {
    // Without a manager, as on the server, a hit shows nothing.
    if (_hitFeedbackManager) _hitFeedbackManager->Hit(position, hitNormal, material);
}

Ref<Engine::SceneObject> RemoteUltimate::Hand() const {
    return _player->GetPerspectiveControl()->GetPlayerModel()->UltPropSlot();
}
