#pragma once
#include "engine/math/Curve.h"
#include "engine/scene/Component.h"

class PlayerController;

/// A plainer head bob than `HeadBobController`'s: its camera follows a curve while the player walks, and dips on
/// landing. It rests until it is given a camera and a player, in its scene or through `Follow`.
class HeadBobCamera final : public Engine::Component {
    ENGINE_COMPONENT(HeadBobCamera)

public:
    void OnStarted() override;
    void OnFrame() override;
    void Follow(Ref<PlayerController> player, Ref<Engine::SceneObject> camera);
    bool IsFollowing() const { return Camera && playerController; }

private:
    Routine Dip();

    Ref<Engine::SceneObject> Camera;
    Ref<PlayerController> playerController;
    /// The height over one stride, from time 0 to 1.
    Curve motionBob;
    /// Metres.
    float StrideInterval = 4;
    float _dipDepth = 0.1f, _dipSeconds = 0.2f;

    // NOLINTBEGIN(readability-identifier-naming): the design's names
    Vector3 m_OriginalCameraPosition;
    bool m_PreviouslyGrounded = true;
    // NOLINTEND(readability-identifier-naming)
    float _stride = 0, _dip = 0;
};
