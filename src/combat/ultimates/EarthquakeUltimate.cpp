/*
 * Strikes a cone in front of the caster at once, and sends out a shock wave that only shows it.
 * Fire deals the damage through Strike, which calls back into Covers and PushAlong, then
 * initializes and spawns the wave. The wave moves, grows and fades by its elapsed time on each
 * copy, and the one with authority ends it.
 */
#include "combat/ultimates/EarthquakeUltimate.h"

#include "base/Fields.h"
#include "data/items/CharacterData.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"

using namespace Engine;

DESCRIBE(EarthquakeUltimate, FIELDS(_shockwave, _offset, _angle))
DESCRIBE(EarthquakeShockwave, FIELDS(_scalingObjects, _fadingObjects, _oneTimeEmitters, _curve))

namespace {
constexpr float PushSpeed = 10;
constexpr float PushLift = 0.3f;
constexpr float ShockwaveSeconds = 1;
constexpr float ShortestShockwave = 0.001f;
constexpr float WidestAngle = 89;
constexpr float EmitterSeconds = 3;

void ChangeColorAlpha(Material& material, ShaderName colorName, float alpha) {
    if (!material.Has(colorName)) return;
    Color color = material.GetColor(colorName);
    color.a = alpha;
    material.SetColor(colorName, color);
}
} // namespace

void EarthquakeUltimate::Fire() {
    const Vector3 origin = _shootOrigin->Position();
    Strike(origin);
    MarkHud();
    const Ref<EarthquakeShockwave> shockwave = Instantiate(_shockwave, origin, Quaternion::Identity);
    // The wave travels twice the range that the damage reaches: with a range of 10 m it ends 20 m
    // away.
    shockwave->Init(_angle, ShockwaveSeconds, origin, origin + _shootOrigin->Forward() * Attributes().skillRange * 2);
    shockwave->Spawn();
    StartRoutine(Recover(HudMark::Clear));
}

bool EarthquakeUltimate::Covers(Vector3 point) const {
    const Vector3 forward = _shootOrigin->Forward();
    const Vector3 toPoint = point - _shootOrigin->Position();
    // Adding the offset measures the angle from a point behind the origin, which widens the cone
    // close up. With an offset of 1, a point 1 m ahead and 1 m aside counts as about 27 degrees
    // instead of 45. The dot product still shuts out whatever lies behind the caster.
    return Vector3::Dot(forward, toPoint) > 0 && Vector3::Angle(forward, toPoint + forward * _offset) <= _angle;
}

Vector3 EarthquakeUltimate::PushAlong(Vector3 direction) const {
    // The height is replaced, not added to, so a level direction gives about 9.6 forward and 2.9
    // up, at a total speed of 10.
    return direction.WithY(PushLift).Normalized() * PushSpeed;
}

// ---- The shock wave ----

void EarthquakeShockwave::Init(float angle, float duration, Vector3 startPos, Vector3 finalPos) {
    // The floor keeps the division by the duration in OnFrame from meeting zero.
    _shockwaveDuration = std::max(ShortestShockwave, duration);
    _ultStartPos = startPos;
    _ultFinalPos = finalPos;
    const float slope = std::tan(std::min(WidestAngle, angle) * Math::DegreesToRadians);
    // The cone's full width at the end of the path: 20 m at 30 degrees gives about 23. The angle
    // is capped at 89 because the tangent grows without bound towards 90.
    _finalScale = Vector3::Distance(startPos, finalPos) * slope * 2;
    SetOut();
    LeaveEmittersBehind();
}

// Shared by Init and ReadSyncState, so that a client's copy starts from the same place and
// direction.
void EarthquakeShockwave::SetOut() {
    InitilizeFadingMaterials();
    GetObject().SetPosition(_ultStartPos);
    GetObject().SetForward(_ultFinalPos - _ultStartPos);
}

void EarthquakeShockwave::InitilizeFadingMaterials() {
    for (const Ref<SceneObject> object : _fadingObjects) {
        const Ref<Renderer> renderer = object->GetComponent<Renderer>();
        if (!renderer) continue;
        for (const Ref<Material> material : renderer->OwnMaterials())
            if (material->Has("_Tint") || material->Has("_Color")) _fadingMaterials.push_back(material);
    }
}

void EarthquakeShockwave::LeaveEmittersBehind() {
    for (const Ref<SceneObject> emitter : _oneTimeEmitters) {
        // The copy stays where the wave began and is destroyed after 3 s, while the original,
        // which would travel with the wave, is switched off.
        Destroy(Instantiate(emitter, emitter->Position(), emitter->Rotation()), EmitterSeconds);
        emitter->SetActive(false);
    }
}

void EarthquakeShockwave::OnFrame() {
    _shockwaveElapsedTime += Time::Delta();
    if (_shockwaveElapsedTime > _shockwaveDuration) {
        // A client's copy keeps its last look until the server removes it.
        if (HasAuthority()) Vanish();
    } else if (IsShown()) {
        Show(_curve.Evaluate(_shockwaveElapsedTime / _shockwaveDuration));
    }
}

void EarthquakeShockwave::Show(float progress) {
    GetObject().SetPosition(Vector3::Lerp(_ultStartPos, _ultFinalPos, progress));
    // Scale goes from 1 to _finalScale as alpha goes from 1 to 0; at a progress of 0.25 the alpha
    // is 0.75.
    for (const Ref<SceneObject> object : _scalingObjects)
        object->SetLocalScale(Vector3::One * Math::Lerp(1, _finalScale, progress));
    for (const Ref<Material> material : _fadingMaterials)
        for (const char* color : {"_Tint", "_SecondTint", "_Color"}) ChangeColorAlpha(*material, color, 1 - progress);
}

void EarthquakeShockwave::WriteSyncState(NetworkWriter& writer, bool initial) {
    // The whole course follows from these values, so later states carry nothing. The elapsed time
    // lets a late client join midway.
    if (initial) writer.Write(_ultStartPos, _ultFinalPos, _shockwaveDuration, _shockwaveElapsedTime, _finalScale);
}

void EarthquakeShockwave::ReadSyncState(NetworkReader& reader, bool initial) {
    if (!initial) return;
    reader.Read(_ultStartPos, _ultFinalPos, _shockwaveDuration, _shockwaveElapsedTime, _finalScale);
    SetOut();
}
