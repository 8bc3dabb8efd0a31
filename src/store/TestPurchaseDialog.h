#pragma once
#include "ui/shell/PopupWindow.h"

namespace Engine {
class Label;
}

/// The device store's own dialog, as this build has it: it names the product and its price, and asks whether to pay.
/// While the menu is loaded it also has what was paid for delivered by the back end, before billing reports success.
class TestPurchaseDialog final : public PopupWindow {
    ENGINE_COMPONENT(TestPurchaseDialog)

public:
    void Confirm() { Answer(true); }
    void Cancel() { Answer(false); }

    void OnCreated() override;
    void OnDestroyed() override;

protected:
    void OnHide() override;

private:
    void Answer(bool confirmed);

    Ref<Engine::Label> _product, _price;
    std::function<void(bool)> _done;
};
