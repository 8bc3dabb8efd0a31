#pragma once
#include "engine/scene/Component.h"

/// Sets the target frame rate whenever the application's state or the quality tier changes.
class FrameRateManager final : public Engine::Component {
    ENGINE_COMPONENT(FrameRateManager)

public:
    /// The tier's.
    static int TargetFPSMenus();
    /// The player's setting, else the tier's.
    static int TargetFPSGameplay();
    static void UpdateFramerate();

    void OnCreated() override;
    void OnStarted() override;
};
