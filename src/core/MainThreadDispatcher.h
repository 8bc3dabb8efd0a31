#pragma once
#include "engine/scene/Component.h"

namespace Vexlo::Modules {

/// Lets any thread hand work to the main thread.
class MainThreadDispatcher final : public Engine::Component {
    ENGINE_COMPONENT(MainThreadDispatcher)

public:
    /// Makes the dispatcher, once, before the first scene.
    static void Initialize();

    /// Runs `action` in a coming frame, in the order queued. Safe on any thread.
    static void Dispatch(std::function<void()> action);
    /// Runs `action` after that many scaled seconds. Main thread only.
    static void DispatchAfter(float seconds, std::function<void()> action);

    void OnFrame() override;

private:
    std::vector<std::function<void()>> _actionsCopy;
};

} // namespace Vexlo::Modules
