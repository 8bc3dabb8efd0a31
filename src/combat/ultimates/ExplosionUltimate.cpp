/*
 * Blows up the area around the hero and shows it as a ball of fire. Activate creates the ball
 * while the ultimate winds up, Fire strikes from the hero's position and releases the ball, and
 * PlayerDied destroys it. The ball itself deals no damage: its physics step pulses while _waiting
 * is set, then grows it and counts down to its end.
 */
#include "combat/ultimates/ExplosionUltimate.h"

#include "base/Fields.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(ExplosionUltimate, FIELDS(_shockwave))
DESCRIBE(ExplosionDisplacement, FIELDS(_startScale, _renderer, _burst))

namespace {
constexpr float GrowSeconds = 0.5f;
// Counted from the release, so the growth takes up the first half second of it.
constexpr float LingerSeconds = 2;
} // namespace

void ExplosionUltimate::Activate() {
    BlowUltimate::Activate();
    _explosion = Instantiate(_shockwave, _shootOrigin->Position(), Quaternion::Identity);
    // Init comes before Spawn, so that the first sync state already carries the radius and the
    // caster.
    _explosion->Init(*_player);
    _explosion->Spawn();
}

void ExplosionUltimate::Fire() {
    Strike(_player->GetObject().Position());
    MarkHud();
    _explosion->Activate();
    StartRoutine(Recover(HudMark::Clear));
}

void ExplosionUltimate::PlayerDied() {
    BlowUltimate::PlayerDied();
    if (_explosion) Destroy(_explosion->GetObject());
}

// ---- The ball of fire ----

void ExplosionDisplacement::Init(PlayerController& caster) {
    SetCaster(caster);
    _radius = _skillRange;
    GetObject().SetParent(caster.ShootPoint());
    Reset();
}

void ExplosionDisplacement::Reset() {
    SetChannelFactor({0.2f, 0.2f, 0.2f, 2});
    GetObject().SetLocalScale(Vector3::One * _startScale);
}

void ExplosionDisplacement::SetChannelFactor(Vector4 factor) {
    _renderer->Overrides().SetVector("_ChannelFactor", factor);
}

void ExplosionDisplacement::Activate() {
    RpcActivate();
    CallClients<&ExplosionDisplacement::RpcActivate>();
}

void ExplosionDisplacement::RpcActivate() {
    _waiting = false;
    GetObject().SetParent(nullptr);
    LeaveEffect(_burst, GetObject().Position());
}

void ExplosionDisplacement::OnPhysicsStep() {
    if (_waiting) {
        if (IsShown()) Pulse();
        return;
    }
    _timer += Time::PhysicsStepLength;
    if (HasAuthority() && _timer > LingerSeconds) Vanish();
    if (!IsShown()) return;
    // The model is one unit across, so its scale is its diameter, hence twice the radius. With a
    // start of 0.2 and a radius of 10, a quarter of a second gives 10.1.
    GetObject().SetLocalScale(Vector3::One * Math::Lerp(_startScale, _radius * 2, _timer / GrowSeconds));
    SetChannelFactor({_timer, _timer, _timer, 1});
}

// Three waves, each a third of a second ahead of the last, that always add up to one.
void ExplosionDisplacement::Pulse() {
    // The sines cancel out, so the sum is 0.75. At time 0 the waves are 0.25, 0.68 and -0.18,
    // which become shares of 0.33, 0.91 and -0.24.
    const auto wave = [](float lead) { return std::sin(2 * Math::Pi * (Time::Now() + lead)) * 0.5f + 0.25f; };
    const float a = wave(0), b = wave(1.0f / 3), c = wave(2.0f / 3);
    const float sum = a + b + c;
    SetChannelFactor({a / sum, b / sum, c / sum, 0});
}

void ExplosionDisplacement::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(_radius, _casterId);
}

void ExplosionDisplacement::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) {
        reader.Read(_radius, _casterId);
        // Init does not run on a client, so the starting look is set here.
        Reset();
    }
    if (!FindCaster()) return;
    const Ref<SceneObject> eye = _caster->ShootPoint();
    GetObject().SetPosition(eye->Position() + eye->Forward());
    GetObject().SetParent(eye);
}
