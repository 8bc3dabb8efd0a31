#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

/// Passes the release of the Escape key, which is a phone's back button, to what content has bound.
class EscapeHandler final : public Engine::Component {
    ENGINE_COMPONENT(EscapeHandler)

public:
    void QuitApplication();

    void OnFrame() override;

private:
    SceneEvent<> _escapePressed;
};
