#pragma once
#include "engine/scene/Component.h"

/// Writes "v1.4.0(512)" on the label of its object.
class VersionInfo final : public Engine::Component {
    ENGINE_COMPONENT(VersionInfo)

public:
    void OnStarted() override;
};
