/*
 * Sets a camera's height each frame from the distance walked and a landing dip. OnFrame advances
 * the stride and starts the Dip routine, which hands its depth back through _dip for later frames
 * to subtract.
 */
#include "player/view/HeadBobCamera.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"

using Engine::Time::Delta;

DESCRIBE(HeadBobCamera, FIELDS(motionBob, StrideInterval, _dipDepth, _dipSeconds), OPTIONAL(Camera, playerController),
         PROPERTIES(IsFollowing))

void HeadBobCamera::OnStarted() {
    if (Camera) m_OriginalCameraPosition = Camera->LocalPosition();
}

void HeadBobCamera::Follow(Ref<PlayerController> player, Ref<Engine::SceneObject> camera) {
    playerController = std::move(player);
    Camera = std::move(camera);
    m_OriginalCameraPosition = Camera->LocalPosition();
    // Assumed grounded, so that a start on the ground is not taken for a landing.
    m_PreviouslyGrounded = true;
}

void HeadBobCamera::OnFrame() {
    if (!IsFollowing()) return;
    const bool grounded = playerController->Grounded();
    const float speed = playerController->Velocity().Xz().Length();
    float height = 0;
    if (grounded && speed > 0) {
        // At 5 metres a second, a 0.02 second frame and an interval of 4, the stride advances by
        // 0.025.
        _stride = Math::Repeat(_stride + speed * Delta() / StrideInterval, 1);
        height = motionBob.Evaluate(_stride);
    }
    Camera->SetLocalPosition(m_OriginalCameraPosition + Vector3::Up * (height - _dip));
    if (grounded && !m_PreviouslyGrounded) StartRoutine(Dip());
    m_PreviouslyGrounded = grounded;
}

Routine HeadBobCamera::Dip() {
    for (float time = 0; time < 2 * _dipSeconds; time += Delta()) {
        // With _dipSeconds at 0.2, full depth comes at 0.2 seconds and the return ends at 0.4.
        _dip = _dipDepth * Math::PingPong(time / _dipSeconds, 1);
        co_await NextFrame{};
    }
    _dip = 0;
}
