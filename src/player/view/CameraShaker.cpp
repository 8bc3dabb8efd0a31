#include "player/view/CameraShaker.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"

DESCRIBE(CameraShaker)

namespace {

/// The camera is at rest this long before the next shot.
constexpr float RestSeconds = 0.05f;

} // namespace

void CameraShaker::ShakeCamera(float rate, Vector3 force) {
    if (force == Vector3::Zero) return;
    _duration = _totalDuration = std::max(1 / rate - RestSeconds, Math::Epsilon);
    const Vector3 kick = Vector3::One - force / 4;
    GetObject().SetLocalRotation(originalCamRot * Quaternion::Euler(kick.x, kick.y, kick.z / 3));
}

void CameraShaker::OnLateFrame() {
    if (_duration <= 0) return;
    _duration -= Engine::Time::Delta();
    const float progress = _duration > 0 ? 1 - _duration / _totalDuration : 1;
    GetObject().SetLocalRotation(Quaternion::Lerp(GetObject().LocalRotation(), originalCamRot, progress));
}
