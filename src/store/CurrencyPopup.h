#pragma once
#include "store/StorePackData.h"
#include "ui/shell/MessagePopups.h"

/// Offers currency to a player who is short of it.
class CurrencyPopup final : public PopupDialog {
    ENGINE_COMPONENT(CurrencyPopup)

public:
    /// `minCost` is what is missing.
    void Setup(StorePackData::PackCategory category, int minCost);
};
