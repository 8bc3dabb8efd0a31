/*
 * Animates decorations with small independent components: floating objects, tiled and scrolling
 * textures, a particle radius, a glow, a jitter and a light's transition. Those driven from
 * OnFrame work from the clock, from accumulated time or from a random draw, while the tile sheets
 * and the glow run as routines that wait between steps. AnimateTileImage and GlowMaterialAnimation
 * stop their routine before starting it again on enabling, so that two do not write to the same
 * material at once.
 */
#include "presentation/scene/Decorations.h"

#include "base/Fields.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"

#include <cmath>

using namespace Engine;

DESCRIBE(Aerolito,
         FIELDS(randomizePhase, XOscilationFrequency, XOscilationAmplitude, XOscilationPhase, YOscilationFrequency,
                YOscilationAmplitude, YOscilationPhase, ZOscilationFrequency, ZOscilationAmplitude, ZOscilationPhase,
                ROscilationFrequency, ROscilationAmplitude, ROscilationPhase, XRotationFrequency, XRotationAmplitude,
                XRotationPhase, YRotationFrequency, YRotationAmplitude, YRotationPhase, ZRotationFrequency,
                ZRotationAmplitude, ZRotationPhase),
         OPTIONAL(target, radialCeenter))
DESCRIBE(AnimateTileImage, FIELDS(columns, rows, framesPerSecond, index))
DESCRIBE(AnimateTileTextureUV, FIELDS(columns, rows, framesPerSecond, index))
DESCRIBE(AutoRotateUV, FIELDS(_scrollSpeed, _step))
DESCRIBE(CicleParticleEmitterRadius, FIELDS(fromA, toB, _amplitude, _speed))
DESCRIBE(GlowMaterialAnimation, FIELDS(_glowMaterial, _glowAnimation, _glowColor, _glowTime))
DESCRIBE(RandomPositionXY, FIELDS(_range))
DESCRIBE(SmoothCopyLight, FIELDS(_waitToStart, _speed, _targetAmbientColor, _startColor, _useBaseColorAsFinal,
                                 _targetColor, _startIntensity, _useBaseIntensityAsFinal, _targetIntensity))

namespace {

constexpr float TwoPi = 6.2831855f;
constexpr float DegreesToRadians = 0.017453292f;

float Wave(float amplitude, float frequency, float phase, float time) {
    // The phase is in radians and shifts the start without changing the speed.
    return amplitude * std::sin(frequency * time + phase);
}

/// 0 to 1 and back, every 2.
float PingPong(float t) {
    // Rounding down, not toward zero, keeps `wrapped` from 0 up to 2 for negative input too: 2.5
    // and -0.5 both give 0.5 in the end.
    const float wrapped = t - 2 * std::floor(t / 2);
    return 1 - std::abs(wrapped - 1);
}

} // namespace

void Aerolito::OnStarted() {
    if (!randomizePhase) return;
    // The draws overwrite the phases set in the fields, which therefore count only with
    // randomizePhase off.
    for (float* phase : {&XOscilationPhase, &YOscilationPhase, &ZOscilationPhase, &ROscilationPhase})
        *phase = _random.Range(0.0f, TwoPi);
    for (float* phase : {&XRotationPhase, &YRotationPhase, &ZRotationPhase}) *phase = _random.Range(0.0f, 360.0f);
}

void Aerolito::OnFrame() {
    if (!target) return;
    const float time = Time::Now();
    Vector3 radial;
    // The direction away from the centre is brought into this object's space, to be added to a
    // local offset. Without a centre `radial` stays zero and the radial wave moves nothing.
    if (radialCeenter)
        radial = GetObject().WorldToLocal().TransformVector(
            (GetObject().Position() - radialCeenter->Position()).Normalized());
    const auto turn = [&](float amplitude, float frequency, float phase) {
        // The frequency is in degrees per second here, while the offset waves take radians: with
        // phase 0, a frequency of 90 reaches the full amplitude after one second.
        return amplitude * std::sin(frequency * DegreesToRadians * time + phase);
    };
    const Quaternion rotation =
        Quaternion::AngleAxis(turn(XRotationAmplitude, XRotationFrequency, XRotationPhase), Vector3::Right) *
        Quaternion::AngleAxis(turn(YRotationAmplitude, YRotationFrequency, YRotationPhase), Vector3::Up) *
        Quaternion::AngleAxis(turn(ZRotationAmplitude, ZRotationFrequency, ZRotationPhase), Vector3::Forward);
    const Vector3 offset{Wave(XOscilationAmplitude, XOscilationFrequency, XOscilationPhase, time),
                         Wave(YOscilationAmplitude, YOscilationFrequency, YOscilationPhase, time),
                         Wave(ZOscilationAmplitude, ZOscilationFrequency, ZOscilationPhase, time)};
    const float r = Wave(ROscilationAmplitude, ROscilationFrequency, ROscilationPhase, time);
    // Both are set outright, not added to, so a local place or turn given to the target elsewhere
    // is replaced at the next frame.
    target->SetLocalRotation(rotation);
    target->SetLocalPosition(offset + radial * r);
}

namespace {

/// A sheet without a column or a row has no frame to show.
bool HasFrames(int columns, int rows) {
    return columns > 0 && rows > 0;
}

} // namespace

Vector2 AnimateTileImage::OffsetOf(int index, int columns, int rows) {
    // Whole-number division gives the row, and the second part counts rows from the far end. On a
    // sheet of 4 columns and 2 rows, index 1 gives 0.25 and 0.5, and index 5 gives 0.25 and 0.
    const int row = index / columns;
    return {static_cast<float>(index) / columns - row,
            static_cast<float>((columns * rows - index - 1) / columns) / rows};
}

void AnimateTileImage::OnStarted() {
    _renderer = GetComponent<TextureImage>();
    if (!_renderer || !HasFrames(columns, rows)) return;
    // The scale and offset are written to the material, so an image without one has to get it
    // first.
    if (!_renderer->GetMaterial()) _renderer->SetMaterial(Material::Create(Shader::Find("Hidden/Canvas")));
    _renderer->GetMaterial()->SetTextureScale({1.0f / columns, 1.0f / rows});
    _offset = {};
    updateRoutine = StartRoutine(UpdateTiling());
}

void AnimateTileImage::OnEnabled() {
    // When enabling comes before OnStarted has found the renderer, this returns and leaves the
    // start of the routine to OnStarted.
    if (!_renderer || !HasFrames(columns, rows)) return;
    updateRoutine.Stop();
    updateRoutine = StartRoutine(UpdateTiling());
}

Routine AnimateTileImage::UpdateTiling() {
    while (true) {
        // The increment below can leave the sheet: with 4 by 2 tiles, 8 goes back to 0 before it
        // is used. As `index` is a member, a restarted routine goes on from where the last one
        // stopped.
        if (index >= columns * rows) index = 0;
        _offset = OffsetOf(index, columns, rows);
        _renderer->GetMaterial()->SetTextureOffset(_offset);
        _renderer->Invalidate();
        ++index;
        co_await Seconds{1 / framesPerSecond};
    }
}

Vector2 AnimateTileTextureUV::OffsetOf(int index, int columns, int rows) {
    const int row = index / columns;
    // Rows count up from offset 0, the reverse of AnimateTileImage: on a 4 by 2 sheet, index 5
    // gives 0.25 and 0.5.
    return {static_cast<float>(index) / columns - row, static_cast<float>(row) / rows};
}

void AnimateTileTextureUV::OnStarted() {
    _renderer = GetComponent<Renderer>();
    if (!_renderer || !HasFrames(columns, rows)) return;
    _renderer->SharedMaterial()->SetTextureScale({1.0f / columns, 1.0f / rows});
    _offset = {};
    StartRoutine(UpdateTiling());
}

Routine AnimateTileTextureUV::UpdateTiling() {
    while (true) {
        // The index moves before it is used, so a sheet of several tiles set to 0 begins with tile
        // 1.
        if (++index >= columns * rows) index = 0;
        _offset = OffsetOf(index, columns, rows);
        _renderer->SharedMaterial()->SetTextureOffset(_offset);
        co_await Seconds{1 / framesPerSecond};
    }
}

float AutoRotateUV::AppliedOffset(float offset, float step) {
    // A positive step makes the texture jump: 0.6 with a step of 0.25 gives 0.5. Any other step
    // scrolls smoothly and is never divided by.
    float applied = step > 0 ? step * std::trunc(offset / step) : offset;
    if (applied > 1) applied -= 1;
    if (applied < 0) applied += 1;
    return applied;
}

void AutoRotateUV::OnStarted() {
    _rend = GetComponent<Renderer>();
}

void AutoRotateUV::OnFrame() {
    // The sum is kept unrounded; storing the rounded value would lose each frame's small addition,
    // and a slow scroll would never reach its next step.
    _offset += Time::Delta() * _scrollSpeed;
    if (_rend) _rend->OwnMaterial()->SetTextureOffset({AppliedOffset(_offset, _step), 0});
}

void CicleParticleEmitterRadius::OnStarted() {
    ps = GetComponent<ParticleSystem>();
}

void CicleParticleEmitterRadius::OnFrame() {
    if (!ps) return;
    const float p = _amplitude * PingPong(Time::Now() * _speed);
    // `toB` is multiplied and added on top of `fromA`, so it acts as a span and not as the final
    // radius.
    ps->shape.radius = fromA + toB * Hermite(p);
}

void GlowMaterialAnimation::OnEnabled() {
    animationRoutine.Stop();
    animationRoutine = StartRoutine(Animate());
}

Routine GlowMaterialAnimation::Animate() {
    elapsedTime = 0;
    // A glow time of zero or less never enters the loop, which also spares the division. The time
    // advances before the curve is read, so the last pass can ask for a point beyond 1, and its
    // colour stays until the component is disabled.
    while (elapsedTime < _glowTime) {
        elapsedTime += Time::Delta();
        const float blend = _glowAnimation.Evaluate(elapsedTime / _glowTime);
        _glowMaterial->SetColor("_Color", Color::Lerp(Color::Black, _glowColor, blend));
        co_await NextFrame{};
    }
}

void GlowMaterialAnimation::OnDisabled() {
    // Stopped before the colour is reset, so that the routine cannot write over the black
    // afterwards.
    animationRoutine.Stop();
    _glowMaterial->SetColor("_Color", Color::Black);
}

void RandomPositionXY::OnStarted() {
    _startPos = GetObject().Position();
}

void RandomPositionXY::OnFrame() {
    const Vector2 jitter = _random.InsideUnitCircle() * _range;
    // The jitter is added to the stored place, so the object stays within `_range` of it and does
    // not wander off.
    GetObject().SetPosition(_startPos + Vector3(jitter.x, jitter.y, 0));
}

// Has to run before OnEnabled, which overwrites the light's intensity and colour; the base values
// taken here as targets would otherwise be lost.
void SmoothCopyLight::OnCreated() {
    _thisLight = GetComponent<Light>();
    _targetRotation = GetObject().Rotation();
    if (_useBaseIntensityAsFinal) _targetIntensity = _thisLight->intensity;
    if (_useBaseColorAsFinal) _targetColor = _thisLight->color;
}

void SmoothCopyLight::OnEnabled() {
    _start = true;
    _thisLight->intensity = _startIntensity;
    _thisLight->color = _startColor;
    StartRoutine(WaitToStart());
}

Routine SmoothCopyLight::WaitToStart() {
    co_await Seconds{_waitToStart};
    // Zero puts the time back at the start of the range in which OnFrame works.
    _time = 0;
}

void SmoothCopyLight::OnFrame() {
    if (!_start || _time > 1) return;
    // The speed is in hundredths per second: 50 takes two seconds to reach 1.
    _time += _speed * Time::Delta() / 100;
    const float t = std::clamp(_time, 0.0f, 1.0f);
    const auto toward = [t](Color from, Color to) {
        Color blended = Color::Lerp(from, to, t);
        blended.a = 1;
        return blended;
    };
    // Each blend starts from the current value, so the steps compound: passes with t at 0.1 and
    // 0.2 leave 0.9 times 0.8, or 0.72, of the gap. The pass that takes `_time` past 1 still runs,
    // with t held at 1, and so lands on the targets.
    GetObject().SetRotation(Quaternion::Lerp(GetObject().Rotation(), _targetRotation, t));
    _thisLight->intensity += (_targetIntensity - _thisLight->intensity) * t;
    _thisLight->color = toward(_thisLight->color, _targetColor);
    if (const Ref<Environment> environment = Environment::Current())
        for (Color* ambient : {&environment->ambientSky, &environment->ambientHorizon, &environment->ambientGround})
            *ambient = toward(*ambient, _targetAmbientColor);
}

void SmoothCopyLight::OnDisabled() {
    // Ends a wait still under way, which could otherwise reset `_time` in the middle of the next
    // transition.
    StopAllRoutines();
    _start = false;
}
