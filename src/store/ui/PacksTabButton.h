#pragma once
#include "data/store/StorePackData.h"
#include "presentation/shell/TabButton.h"

/// A tab over one pack category. A tap asks the nearest `ITabListener<StorePackData::PackCategory>` among its parents
/// to select it; the store's own screen scrolls to its categories instead, so it has no such tabs.
class PacksTabButton final : public TabButton<StorePackData::PackCategory> {
    ENGINE_COMPONENT(PacksTabButton)
};
