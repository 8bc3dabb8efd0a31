#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Label;
}

/// Covers the screen while a real-money purchase or a restoration runs, and then shows how it ended.
class IapProcessing final : public Engine::Component {
    ENGINE_COMPONENT(IapProcessing)

public:
    /// With `closeAfter` it closes a second later, even if another message has come by then.
    void ShowIapMessage(const std::string& message, bool closeAfter, bool showLoading);
    void CloseMessage() { GetObject().SetActive(false); }

private:
    Ref<Engine::Label> _purchaseMessage;
    /// Left as the template has it.
    Ref<Engine::Label> _processingLabel;
    Ref<Engine::SceneObject> _loadingIndicator;
};
