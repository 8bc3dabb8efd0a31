#pragma once
#include "base/NotBuilt.h"
#include "engine/scene/Component.h"

namespace Engine {
class Label;
class Tweener;
} // namespace Engine

/// The message panel of a tutorial match: one upper-cased text over a row of step marks that turn complete in turn.
class TutorialMessage final : public Engine::Component {
    ENGINE_COMPONENT(TutorialMessage)

public:
    struct Step {
        DESCRIBED(Step)

        Ref<Engine::SceneObject> _incomplete, _complete;
        /// Played once when the step completes.
        Ref<Engine::Tweener> _effect;
    };

    void SetMessage(const std::string& message);
    /// Steps past the last are ignored.
    void CompleteStep(uint32_t step);

    void OnCreated() override;

private:
    std::vector<Step> _steps;
    Ref<Engine::Label> _message;
};

/// A hand that points at what a tutorial wants pressed.
class HelperThumb final : public Engine::Component {
    ENGINE_COMPONENT(HelperThumb)

public:
    void SetTarget(Ref<Engine::SceneObject> /*target*/) { NOT_BUILT("HelperThumb::SetTarget"); }
    void Stop() { NOT_BUILT("HelperThumb::Stop"); }
};
