#pragma once
#include "data/store/StorePackData.h"
#include "presentation/shell/MessagePopups.h"

#include "core/localization/LocalizationKey.h"
class PackListItem;

/// Offers currency to a player who is short of it: the smallest pack sold for money that covers the shortfall, and
/// the next larger one beside it.
class CurrencyPopup final : public PopupDialog {
    ENGINE_COMPONENT(CurrencyPopup)

public:
    /// The packs to show. `minimum` is null when the best pack is the largest; both are null without packs.
    struct Proposal {
        Ref<StorePackData> minimum, best;
    };

    /// `minCost` is what is missing.
    void Setup(StorePackData::PackCategory category, int minCost);

    /// From the packs of that category sold for real money, in catalogue order.
    static Proposal Propose(StorePackData::PackCategory category, int minCost);
    /// The currency of that category in the pack's reward.
    static int AmountOf(const StorePackData& pack, StorePackData::PackCategory category);

private:
    Ref<PackListItem> _minimumPack, _bestPack, _badPack;
    Ref<Engine::Label> _title;
    Ref<LocalizationKey> _softTitle, _hardTitle;
    Ref<Engine::SceneObject> _softIcon, _hardIcon;
};
