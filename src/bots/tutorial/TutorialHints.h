#pragma once
#include "base/NotBuilt.h"
#include "engine/scene/Component.h"

/// The message panel of a tutorial match, with its steps.
class TutorialMessage final : public Engine::Component {
    ENGINE_COMPONENT(TutorialMessage)

public:
    void SetMessage(const std::string& /*message*/) { NOT_BUILT("TutorialMessage::SetMessage"); }
    void CompleteStep(uint32_t /*step*/) { NOT_BUILT("TutorialMessage::CompleteStep"); }
};

/// A hand that points at what a tutorial wants pressed.
class HelperThumb final : public Engine::Component {
    ENGINE_COMPONENT(HelperThumb)

public:
    void SetTarget(Ref<Engine::SceneObject> /*target*/) { NOT_BUILT("HelperThumb::SetTarget"); }
    void Stop() { NOT_BUILT("HelperThumb::Stop"); }
};
