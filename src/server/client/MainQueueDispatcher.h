#pragma once
#include "engine/scene/Component.h"

namespace Quillit {

/// Moves the client library's callbacks onto the main thread.
class MainQueueDispatcher final : public Engine::Component {
    ENGINE_COMPONENT(MainQueueDispatcher)

public:
    /// Makes the dispatcher unless it exists.
    static void Create();

    /// Runs `action` in a coming frame, in the order posted. Safe on any thread.
    static void Dispatch(std::function<void()> action);
    static void DispatchAfter(float seconds, std::function<void()> action);

    void OnFrame() override;
};

} // namespace Quillit
