#pragma once
#include "engine/scene/Component.h"

class HeadBobCamera;

/// Hands the local player's camera rig to the curve head bob in place of the player's own, for comparing the two in
/// the sandbox.
class SandboxHeadBob final : public Engine::Component {
    ENGINE_COMPONENT(SandboxHeadBob)

public:
    void OnFrame() override;

private:
    Ref<HeadBobCamera> _headBob;
};
