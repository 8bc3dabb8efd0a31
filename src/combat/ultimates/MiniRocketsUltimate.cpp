/*
 * Sends one homing rocket after each enemy. The side with authority steers it by changing its
 * velocity, times the flight and deals the blast's damage; clients only ease towards the positions
 * they receive. _currentPos links the two sides: it is what is sent, what clients follow and where
 * the explosion appears. The trails are detached at the start and moved by hand, so that they can
 * fade after the rocket is gone.
 */
#include "combat/ultimates/MiniRocketsUltimate.h"

#include "base/Fields.h"
#include "combat/AreaBlast.h"
#include "data/items/CharacterDataItem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(MiniRocketsUltimate, FIELDS(_rocketTemplate))
DESCRIBE(MiniRocket, FIELDS(_flightTime, _visual, _explosion, _detachChildren, _masks, _damageCurve))

namespace {
constexpr float Step = Time::PhysicsStepLength;
constexpr float LaunchSpeed = 15;
constexpr float CruiseSpeed = 25;
constexpr float Acceleration = 22;
/// At first it aims this far above its target.
constexpr float ClimbHeight = 50;
constexpr float ClimbSeconds = 1;
// Keeps the division in Steer away from zero when the target has no hero or no speed.
constexpr float SlowestTarget = 0.1f;
constexpr float FollowRate = 10;
constexpr float TurnRate = 20;
constexpr float TrailFadeSeconds = 2;
} // namespace

void MiniRocketsUltimate::Fire() {
    LaunchRockets();
    StartRoutine(Recover(HudMark::Leave));
}

// The dead and those under a fresh spawn's protection get theirs too.
void MiniRocketsUltimate::LaunchRockets() {
    for (const Ref<PlayerController> target : MatchManager::GetPlayersByTeam(TeamUtils::GetEnemy(_player->GetTeam())))
        if (target) SpawnRocket(*target);
}

void MiniRocketsUltimate::SpawnRocket(PlayerController& target) {
    const Ref<MiniRocket> rocket = Instantiate(_rocketTemplate, _shootOrigin->Position(), _shootOrigin->Rotation());
    // Init fills in both ids and the position, which the first sync state needs at Spawn.
    rocket->Init(*_player, target);
    rocket->Spawn();
}

// ---- The rocket ----

void MiniRocket::OnCreated() {
    _rigidbody = GetComponent<RigidBody>();
}

void MiniRocket::Init(PlayerController& caster, PlayerController& target) {
    SetCaster(caster);
    AddOwner(UniqueId::Empty);
    UseProjectileLayer();
    _target = target;
    _targetId = target.NetworkObjectId();
    _targetRigidbody = target.GetComponent<RigidBody>();
    _currentPos = GetObject().Position();
    _rigidbody->SetVelocity(Vector3::Up * LaunchSpeed);
    ShowHudMark(true);
}

void MiniRocket::OnStarted() {
    for (const Ref<SceneObject> trail : _detachChildren) trail->SetParent(nullptr);
}

void MiniRocket::OnLateFrame() {
    // Detached trails no longer move with the rocket, so they are placed on it after the frame's
    // other updates.
    for (const Ref<SceneObject> trail : _detachChildren) trail->SetPosition(GetObject().Position());
}

void MiniRocket::OnPhysicsStep() {
    if (!HasAuthority()) return FollowServer();
    _flightTimer += Step;
    if (_flightTimer > _flightTime) return Explode();
    // If the caster or the target is gone, the rocket is no longer steered, but its flight still
    // runs out.
    if (_caster && _target) Steer();
    _currentPos = GetObject().Position();
    MarkDirty();
}

void MiniRocket::Steer() {
    const Vector3 lift = Vector3::Up * (_flightTimer < ClimbSeconds ? ClimbHeight : 0);
    const Vector3 toAim = _target->GetObject().Position() + lift - GetObject().Position();
    const Vector3 targetVelocity = _targetRigidbody ? _targetRigidbody->Velocity() : Vector3::Zero;
    // A negative index means that no hero is chosen, so there is no item to ask for a speed.
    const auto hero = _target->SelectedLoadoutIndexIndex() < 0 ? nullptr : _target->CharacterItem();
    // The lead is the time the target would need to cover the gap at its own move speed. At a
    // distance of 20 and a speed of 5 that is 4 s, so a target running at 5 is led by 20 units,
    // and one standing still by none. The lead shrinks as the rocket closes in.
    const float leadSeconds = toAim.Length() / std::max(hero ? hero->CurrentAttributes().moveSpeed : 0, SlowestTarget);

    const Vector3 wanted = (toAim + targetVelocity * leadSeconds).Normalized() * CruiseSpeed;
    const Vector3 velocity = _rigidbody->Velocity();
    // The change has a fixed size, 22 units per second for each second of steering, so the rocket
    // swings round in a curve instead of snapping to the wanted course.
    _rigidbody->SetVelocity(velocity + (wanted - velocity).Normalized() * Step * Acceleration);
    Face(_rigidbody->Velocity());
}

void MiniRocket::FollowServer() {
    _rigidbody->SetPosition(Vector3::Lerp(_rigidbody->Position(), _currentPos, Step * FollowRate));
    Face(_currentPos - _rigidbody->Position());
}

void MiniRocket::Face(Vector3 direction) {
    // Turns only the visual; the rigid body keeps its rotation.
    _visual->SetForward(Vector3::Lerp(_visual->Forward(), direction.Normalized(), Step * TurnRate));
}

void MiniRocket::Explode() {
    // Only an enabled rocket on the side with authority may deal the blast.
    if (!Enabled() || !HasAuthority()) return;
    Vanish();
    _currentPos = GetObject().Position();
    const float edgeShare = _damageCurve.Evaluate(1);
    for (const AreaBlast::Victim& victim :
         AreaBlast::FindVictims(_currentPos, _skillRange, _masks.EnemiesOf(_casterTeam))) {
        // The curve runs from 0 at the centre to 1 at the edge of the range. With a range of 5, a
        // victim at 2.5 is read at 0.5; if the curve gives 0.6 there, a damage of 100 becomes 60.
        const float amount = _damageCurve.Evaluate(victim.distance / _skillRange) * _skillDamage;
        if (victim.damageable) Hurt(*victim.damageable, amount, (amount - edgeShare) / (_skillDamage - edgeShare), 0);
    }
    CallClients<&MiniRocket::RpcLanded>(_currentPos);
}

void MiniRocket::OnDestroyed() {
    ShowHudMark(false);
    for (const Ref<SceneObject> trail : _detachChildren) {
        if (!trail) continue;
        // Stops the emission but leaves the trail for two seconds, so that the particles already
        // out can fade.
        trail->GetComponent<ParticleSystem>()->Stop();
        Destroy(trail, TrailFadeSeconds);
    }
    // Uses _currentPos because a client's rocket may still lag behind the server's.
    LeaveEffect(_explosion, _currentPos);
}

void MiniRocket::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(_casterId, _targetId);
    writer.Write(_currentPos);
}

void MiniRocket::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) reader.Read(_casterId, _targetId);
    reader.Read(_currentPos);
    if (!initial) return;
    ShowHudMark(true);
    // On clients the position comes from the server alone: physics must not move the rocket, and
    // its collider must not hit anything.
    _rigidbody->SetKinematic(true);
    _rigidbody->SetPosition(_currentPos);
    GetComponent<Collider>()->SetEnabled(false);
}
