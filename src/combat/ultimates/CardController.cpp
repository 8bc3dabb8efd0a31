/*
 * Ages a thrown card, blinks its light at a quickening pace and sets it off by time or by an
 * enemy's approach. Setup gives the throw and the lifetime; OnPhysicsStep counts the age on each
 * copy, while only the copy with authority decides to explode. Both triggers end in Explode, which
 * deals the area damage and then tells listeners.
 */
#include "combat/ultimates/CardController.h"

#include "base/Fields.h"
#include "combat/AreaBlast.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(CardController, FIELDS(_card, _explosion, _alertRenderer, _cicleSpeed, _emissiveMax), PROPERTIES(ExplodeTimer))

namespace {
constexpr float MarkerHeight = 1;
constexpr float BlinkCurveSeconds = 15;
/// Blinks this close together become a steady light.
constexpr float SteadyPeriod = 0.1f;
constexpr float BlinkRiseSeconds = 0.2f;
} // namespace

void CardController::Setup(PlayerController& caster, Vector3 direction, float explodeTime) {
    Throw(caster, direction, Vector3::Forward);
    _lifetime = explodeTime;
}

void CardController::OnPhysicsStep() {
    StickingMissile::OnPhysicsStep();
    // The lifetime is not synchronized, so clients cannot judge this themselves; they use the age
    // just for blinking.
    if (HasAuthority() && _explodeTimer >= _lifetime) return Explode();
    _explodeTimer += Time::PhysicsStepLength;
    if (IsShown()) Blink();
}

void CardController::OnTriggerEntered(Collider& other) {
    if (!Enabled() || !HasAuthority() || !IsEnemy(other)) return;
    const Vector3 position = GetObject().Position();
    if (!Physics::CastRay(position, other.GetObject().Position() - position, _skillRange,
                          _enemyMask | TeamMasks::Level))
        return;
    // Raised before Explode, so listeners hear of the trigger ahead of EventDestroyed.
    EventTriggered.Raise(this);
    Explode();
}

void CardController::Explode() {
    Vanish();
    CalculateDamage();
    EventDestroyed.Raise(this);
}

void CardController::CalculateDamage() {
    for (const AreaBlast::Victim& victim : AreaBlast::FindVictims(GetObject().Position(), _skillRange, _enemyMask))
        if (victim.damageable)
            Hurt(*victim.damageable, AreaBlast::LinearDamage(_skillDamage, victim.falloff), _skillRange, MarkerHeight);
}

void CardController::OnDestroyed() {
    LeaveEffect(_explosion, _card->Position());
}

void CardController::Blink() {
    // The curve's input is the age over 15 s: an age of 7.5 s reads it at 0.5.
    const float period = _cicleSpeed.Evaluate(_explodeTimer / BlinkCurveSeconds);
    if (period <= SteadyPeriod) return SetAlert(1);
    // The timer gathers fractions of a period, so a changing period alters the pace without losing
    // progress. At a period of 0.5 s it gains 2 a second and blinks about every half second.
    _alertTimer += Time::PhysicsStepLength / period;
    if (_alertTimer <= 1) return;
    _alertTimer = 0;
    StartRoutine(PingAlert());
}

Routine CardController::PingAlert() {
    for (float seconds = 0; seconds < 2 * BlinkRiseSeconds; seconds += Time::Delta()) {
        // A triangle over 0.4 s: brightness is 0 at the start, 0.5 at 0.1 s, 1 at 0.2 s and 0.5
        // again at 0.3 s.
        SetAlert(1 - std::abs(seconds / BlinkRiseSeconds - 1));
        co_await NextFrame{};
    }
    SetAlert(0);
}

void CardController::SetAlert(float brightness) {
    _alertRenderer->Overrides().SetFloat("_emissiveMultiplier", brightness * _emissiveMax);
}

void CardController::WriteSyncState(NetworkWriter& writer, bool initial) {
    // The age goes with the first state, so that a client that receives the card late blinks at
    // the right pace. ReadSyncState must mirror both branches, including the packed zero, or the
    // motion after them would be misread.
    if (initial)
        writer.Write(_rigidBody->Spin(), _casterId, _explodeTimer);
    else
        writer.WritePacked(0); // A mask of changed fields, which is always empty.
    WriteMotion(writer, initial);
}

void CardController::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) {
        _rigidBody->SetSpin(reader.Read<Vector3>());
        reader.Read(_casterId, _explodeTimer);
    } else {
        reader.ReadPacked();
    }
    ReadMotion(reader);
}
