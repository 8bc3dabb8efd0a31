/*
 * Sets a kicked rotation at each shot and turns the object back in late frames until the time is
 * up, then idles the hook.
 */
#include "player/view/CameraShaker.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"

DESCRIBE(CameraShaker, FIELDS(_crosshairScale))

namespace {

/// The camera is at rest this long before the next shot.
constexpr float RestSeconds = 0.05f;

} // namespace

void CameraShaker::ShakeCamera(float rate, Vector3 force) {
    if (force == Vector3::Zero) return;
    // At 10 shots a second this is 0.05 seconds. From 20 on, the minimum keeps _totalDuration
    // above zero for the division in OnLateFrame.
    _duration = std::max(1 / rate - RestSeconds, Math::Epsilon);
    GetObject().SetLocalRotation(originalCamRot);
    const Vector3 kick = Vector3::One - force / 4;
    GetObject().SetLocalRotation(originalCamRot * Quaternion::Euler(kick.x, kick.y, kick.z / 3));
    _isShaking = true;
    _totalDuration = _duration;
    _time = 0;
    WakeHooks(HasLateFrame);
}

void CameraShaker::OnLateFrame() {
    // A kick wakes it.
    if (!_isShaking) return IdleHooks(HasLateFrame);
    _duration -= Engine::Time::Delta();
    _time += Engine::Time::Delta() / _totalDuration;
    _isShaking = _duration > 0;
    // Blends from the present rotation, not from the kick, so the return is faster than linear;
    // the last step lands exactly.
    GetObject().SetLocalRotation(
        _isShaking ? Quaternion::Lerp(GetObject().LocalRotation(), originalCamRot, std::min(_time, 1.f))
                   : originalCamRot);
}
