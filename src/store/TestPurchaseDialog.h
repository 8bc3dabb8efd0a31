#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Label;
}

/// The device store's own dialog, as this build has it: it names the product and its price, and asks whether to pay.
/// From its creation it has billing ask through it, and deliver what was paid for through the back end before billing
/// reports success. It lies over everything, the purchase overlay included.
class TestPurchaseDialog final : public Engine::Component {
    ENGINE_COMPONENT(TestPurchaseDialog)

public:
    void Confirm() { Answer(true); }
    void Cancel() { Answer(false); }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Ask(const std::string& sku, const std::string& price, std::function<void(bool)> done);
    void Answer(bool confirmed);

    Ref<Engine::SceneObject> _dialog;
    Ref<Engine::Label> _product, _price;
    std::function<void(bool)> _done;
};
