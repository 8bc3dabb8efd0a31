/*
 * Looks for an enemy under the crosshair, hurts it and shows the hook flying out to it.
 * ChainUltimate decides the throws and owns a ChainModel, which is spawned on activation and
 * removed at the end. The model passes each throw from the server to the clients, where it moves
 * the view's prop and gives the link spawner its starting point.
 */
#include "combat/ultimates/ChainUltimate.h"

#include "base/Fields.h"
#include "combat/ultimates/ChainLinkSpawner.h"
#include "combat/ultimates/LocalUltimate.h"
#include "combat/ultimates/RemoteUltimate.h"
#include "combat/ultimates/UltimateManager.h"
#include "data/items/CharacterData.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(ChainUltimate, FIELDS(_masks, _throwingDelay, _chainTemplate))
DESCRIBE(ChainModel, FIELDS(_chainMovement))

namespace {
constexpr float HookedHeight = 1.5f;
}

void ChainUltimate::Activate() {
    Ultimate::Activate();
    _throwing = false;
    _chain = Instantiate(_chainTemplate);
    // Init comes before Spawn so that the caster is known when the first state, which carries the
    // caster's id, is written.
    _chain->Init(*_player);
    _chain->Spawn();
}

void ChainUltimate::UpdateUltimate() {
    if (!IsRunningHere()) return;
    // While a throw lasts, neither the duration nor a new target is looked at. With a duration of
    // 10 s and a delay of 0.5 s, a throw begun at 9.8 s puts the end off until after 10.3 s.
    if (_throwing) {
        _throwing = Time::Now() <= _throwTime + _throwingDelay;
        return;
    }
    if (SecondsSinceStart() > Attributes().duration) {
        _isActive = false;
        StartRoutine(Ended());
    }
    // The step in which the time runs out still has its throw.
    if (const Ref<Damageable> target = FindTarget()) ThrowChain(*target);
}

Ref<Damageable> ChainUltimate::FindTarget() const {
    // The level is in the mask so that walls stop the ray; a wall without a Damageable then yields
    // no target.
    const auto hit = Physics::CastRay(_shootOrigin->Position(), _shootOrigin->Forward(), Attributes().skillRange,
                                      _masks.EnemiesOf(_player->GetTeam()) | TeamMasks::Level);
    return hit ? hit->object->GetComponent<Damageable>() : nullptr;
}

void ChainUltimate::ThrowChain(Damageable& target) {
    AnnounceFired();
    _throwing = true;
    _throwTime = Time::Now();
    _chain->ThrowChain(_throwingDelay, target);
    // The damage falls as the throw begins, not when the hook is seen to arrive.
    target.TakeDamage(Attributes().skillDamage, _player->Identity(), Vector3::Zero);
}

Routine ChainUltimate::Ended() {
    EnableMovement();
    co_await Recover(HudMark::Leave);
    RemoveChain();
}

void ChainUltimate::PlayerDied() {
    Ultimate::PlayerDied();
    RemoveChain();
}

void ChainUltimate::RemoveChain() {
    // Swapping in null first makes repeated calls harmless, as when death and then destruction
    // both ask for removal.
    if (_chain) Destroy(std::exchange(_chain, nullptr)->GetObject());
}

// ---- The hook ----

void ChainModel::Init(PlayerController& caster) {
    SetCaster(caster);
    if (!caster.IsServer()) SetUpView();
}

void ChainModel::SetUpView() {
    ShowHudMark(true);
    // Generic because the local and the remote ultimate are separate types that offer the same
    // accessors. The local one is preferred when both exist.
    const auto take = [this](const auto& view) {
        _chainLink = view.template GetComponentInChildren<ChainLinkSpawner>(Inactive::Include);
        _ultObject = view.UltObject();
        _hand = view.Hand();
    };
    const Ref<UltimateManager> manager = _caster->GetUltimateManager();
    if (manager->GetLocalUltimate())
        take(*manager->GetLocalUltimate());
    else if (manager->GetRemoteUltimate())
        take(*manager->GetRemoteUltimate());
    if (_ultObject) _ultStartLocalPos = _ultObject->LocalPosition();
}

void ChainModel::ThrowChain(float time, Damageable& target) {
    // Clients receive the network id and look the target up themselves; one who cannot find it
    // shows no throw.
    if (IsServer())
        CallClients<&ChainModel::RpcThrowChain>(time, target.GetComponent<NetworkIdentity>()->Id());
    else
        ShowThrow(time, target.GetObject());
}

void ChainModel::RpcThrowChain(float time, uint32_t netId) {
    if (const Ref<Damageable> target = MatchManager::GetDamageableById(netId)) ShowThrow(time, target->GetObject());
}

void ChainModel::ShowThrow(float time, Ref<SceneObject> target) {
    _timer = 0;
    _throwTime = time;
    _target = target;
    if (_chainLink) _chainLink->SetFrom(_hand);
}

void ChainModel::OnFrame() {
    if (!_hand || !_ultObject) return;
    // Between throws the prop rests in the hand. During one, this also gives it the hand's
    // rotation before the position is replaced below.
    _ultObject->SetPose(_hand->Position(), _hand->Rotation());
    if (!_target) return;
    _timer += Time::Delta();
    const Vector3 hooked = _target->Position() + Vector3::Up * HookedHeight;
    // Both ends are read anew each frame, so the hook follows a moving hand and target. With a
    // throw of 0.5 s, the curve is read at 0.5 after 0.25 s.
    _ultObject->SetPosition(Vector3::Lerp(_hand->Position(), hooked, _chainMovement.Evaluate(_timer / _throwTime)));
    if (_timer >= _throwTime) _target = nullptr;
}

void ChainModel::OnDestroyed() {
    ShowHudMark(false);
    // The prop belongs to the caster's view and outlives this model, so it is put back where
    // SetUpView found it.
    if (_ultObject) _ultObject->SetLocalPosition(_ultStartLocalPos);
}

void ChainModel::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(_casterId);
}

void ChainModel::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) reader.Read(_casterId);
    if (FindCaster()) SetUpView();
}
