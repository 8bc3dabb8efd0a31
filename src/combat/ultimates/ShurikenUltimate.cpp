/*
 * Throws timed fans of spinning blades for the hero's duration, then hands movement back and
 * recovers. UpdateUltimate starts a ThrowDelayed routine for each swing; the routine takes an aim
 * from ScatteredAim, then calls Init and Spawn on a new blade. A blade can hurt through two paths:
 * Struck, when its body sticks in something, and OnTriggerEntered, when its trigger meets an
 * enemy. _struck links them, so that the enemy it stuck in is not hurt twice.
 */
#include "combat/ultimates/ShurikenUltimate.h"

#include "base/Fields.h"
#include "data/items/CharacterData.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "presentation/effects/SimpleRotator.h"

using namespace Engine;

DESCRIBE(ShurikenUltimate,
         FIELDS(_startDelay, _throwinterval, _shurikenTemplate, _amountPerThrow, _horizontalSpread, _verticalSpread))
DESCRIBE(Shuriken, FIELDS(_simpleRotator, _shuriken))

namespace {
constexpr float SwingSeconds = 0.3f;
constexpr float SecondsBetweenBlades = 0.02f;
constexpr float HeadStart = 0.2f;

constexpr float LifeSeconds = 3;
constexpr float StuckSeconds = 2;
constexpr float UnseenSeconds = 0.02f;
constexpr float TiltRadians = 0.5f;
constexpr float MarkerHeight = 1;
} // namespace

void ShurikenUltimate::Activate() {
    Ultimate::Activate();
    _throwTime = StartedTime() + _startDelay;
    MarkHud();
}

void ShurikenUltimate::UpdateUltimate() {
    if (!IsRunningHere()) return;
    if (SecondsSinceStart() > Attributes().duration) {
        // Clearing the flag first makes IsRunningHere false, so later steps neither throw nor
        // start a second recovery.
        _isActive = false;
        EnableMovement();
        StartRoutine(Recover(HudMark::Clear));
    } else if (Time::Now() - _throwTime > SwingSeconds) {
        // The swing time adds to the interval: with an interval of 0.5, fans start about 0.8 s
        // apart, and the first comes about 0.3 s after the start delay.
        _throwTime = Time::Now() + _throwinterval;
        StartRoutine(ThrowDelayed());
    }
}

Routine ShurikenUltimate::ThrowDelayed() {
    for (int sector = 0; sector < _amountPerThrow; ++sector) {
        // The aim is taken afresh for each blade, so a hero who turns during the fan bends it.
        const Vector3 direction = ScatteredAim(sector);
        const Ref<Shuriken> blade = Instantiate(_shurikenTemplate, _shootOrigin->Position() + direction * HeadStart,
                                                Quaternion::Euler(direction));
        blade->Init(*_player, direction);
        blade->Spawn();
        co_await Seconds{SecondsBetweenBlades};
    }
}

// Sectors run from left to right. The vertical scatter turns about the world's x axis, whichever way the hero faces.
Vector3 ShurikenUltimate::ScatteredAim(int sector) const {
    const float width = _horizontalSpread / static_cast<float>(_amountPerThrow);
    // Each blade gets a random yaw within its own sector. With a spread of 20 and 5 blades the
    // width is 4: sector 0 falls in -10 to -6, sector 4 in 6 to 10.
    const float yaw = -_horizontalSpread / 2 + width * static_cast<float>(sector) + Random::Range(0.0f, width);
    const float pitch = Random::Range(-_verticalSpread / 2, _verticalSpread / 2);
    return Quaternion::AngleAxis(pitch, Vector3::Right) * Quaternion::AngleAxis(yaw, Vector3::Up) *
           _shootOrigin->Forward();
}

// ---- The blade ----

void Shuriken::OnCreated() {
    StickingMissile::OnCreated();
    _shuriken->SetActive(false);
}

void Shuriken::Init(PlayerController& player, Vector3 direction) {
    Throw(player, direction, Vector3::Up);
    // Only the child is tilted; the body still flies along the aim.
    GetObject().Child(0)->SetForward(Vector3::RotateTowards(direction, Vector3::Up, TiltRadians));
    Destroy(GetObject(), LifeSeconds);
}

void Shuriken::OnPhysicsStep() {
    StickingMissile::OnPhysicsStep();
    _sizeTimer += Time::PhysicsStepLength;
    if (IsShown() && _sizeTimer > UnseenSeconds) _shuriken->SetActive(true);
}

void Shuriken::Stick(Vector3 position) {
    StickingMissile::Stick(position);
    _simpleRotator->SetEnabled(false);
}

void Shuriken::Struck(Ref<Damageable> target) {
    Destroy(GetObject(), StuckSeconds);
    if (!target) return;
    _struck = target;
    const Vector3 marker = target->GetObject().Position() + Vector3::Up * MarkerHeight;
    // If the caster has gone, the damage is still dealt, in the blade's own name.
    target->TakeDamage(_skillDamage, _caster ? _caster->Identity() : Identity(), Vector3::Zero);
    if (_caster) _caster->ServerHitEnemy(_skillDamage, _skillDamage, marker);
}

// Also once it has stuck: for its last seconds it lies in wait for an enemy.
void Shuriken::OnTriggerEntered(Collider& other) {
    if (!Enabled() || !HasAuthority() || !IsEnemy(other)) return;
    const Ref<Damageable> target = other.Owner().GetComponent<Damageable>();
    // A fast blade can touch a body in the step in which its trigger reaches it.
    if (target && target == _struck) return;
    // The blade goes even when the collider's owner has no Damageable.
    Vanish();
    if (!target) return;
    AnnounceImpact(_rigidBody->Velocity(), target);
    Hurt(*target, _skillDamage, 0, MarkerHeight);
}

void Shuriken::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(_rigidBody->Spin(), _casterId);
    WriteMotion(writer, initial);
}

void Shuriken::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) {
        _rigidBody->SetSpin(reader.Read<Vector3>());
        reader.Read(_casterId);
    }
    // This comes last because it looks up the caster, and from the caster's team the enemy mask.
    ReadMotion(reader);
}
