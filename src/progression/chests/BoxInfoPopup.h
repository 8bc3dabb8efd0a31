#pragma once
#include "base/NotBuilt.h"
#include "ui/shell/PopupWindow.h"

class ChestDataItem;
namespace Purchasing {
class IBuyable;
}

/// What a chest holds; in its purchase mode it also asks whether to buy it.
class BoxInfoPopup final : public PopupWindow {
    ENGINE_COMPONENT(BoxInfoPopup)

public:
    void Set(std::shared_ptr<ChestDataItem>, std::function<void()> /*onConfirm*/, std::function<void()> /*onDismiss*/,
             const Purchasing::IBuyable& /*buyable*/) {
        NOT_BUILT("BoxInfoPopup::Set");
    }
    void Set(std::shared_ptr<ChestDataItem>, bool /*hasOtherUnlocking*/, bool /*infoOnly*/) {
        NOT_BUILT("BoxInfoPopup::Set");
    }
};
