#pragma once
#include "data/store/StorePackData.h"
#include "presentation/shell/WindowBase.h"

namespace Engine {
class Label;
class ScrollView;
} // namespace Engine
#include "core/localization/LocalizationKey.h"
class PackListItem;
class PackOneTimeOfferItem;
class PackSecondaryOfferItem;
class PackSpecialOfferItem;

/// The store: the one-time offers that have popped, the main offer, the free chest and the five secondary offers, and
/// the packs of coins, gems and chests. The top bar's currency buttons open it at their packs.
class PackScreen final : public WindowBase {
    ENGINE_COMPONENT(PackScreen)

public:
    using PackCategory = StorePackData::PackCategory;

    /// Which packs to scroll to.
    class StoreStateParameter final : public Framework::IStateParameter {
    public:
        explicit StoreStateParameter(PackCategory category) : PackCategory(category) {}
        StorePackData::PackCategory PackCategory;
    };

    void RefreshList();
    void RefreshOneTimeOffers();
    void RefreshMainOffer();
    void RefreshSecondaryOffers();
    void RefreshRegularPacks();
    void RefreshTestPacks();

    void OnFrame() override;

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previous, AppState current, StateParameter parameter) override;
    void RefreshState() override;
    void Show() override;
    void Dismiss() override;
    Ref<Engine::SceneObject> InstantiateListItem(Ref<Engine::SceneObject> item, Ref<Engine::SceneObject> parent);

private:
    void FillContent();
    Ref<Engine::SceneObject> GetPackParent(const StorePackData& pack) const;
    void ProcessOffersChanged();
    void OnUpdateState(const StateParameter& parameter);
    void SnapTo(PackCategory category) { StartRoutine(Snap(category)); }
    Routine Snap(PackCategory category);
    void SnapToTarget(Engine::SceneObject& target, float offset);
    void ScrollToTop();
    bool ListsOneTimeOffers() const;
    Routine DelayedHighlight();

    Ref<PackSpecialOfferItem> _specialOfferItem;
    Ref<Engine::SceneObject> _freeChestItem, _oneTimeOfferListItem, _offerListItem, _listItem;
    Ref<Engine::ScrollView> _scrollView;
    Ref<Engine::SceneObject> _oneTimeOfferGroup, _oneTimeOfferListRoot, _offerListRoot, _chestListRoot, _hardListRoot,
        _softListRoot, _testPacksGroup, _testPacksListRoot;
    Ref<Engine::Label> _offerNewDealsInLabel;
    Ref<LocalizationKey> _newDealsInKey;
    /// How far below the top of the view each block comes to rest.
    float _offerSnapOffset = 24, _hardSnapOffset = 24, _softSnapOffset = 24;

    std::vector<Ref<PackOneTimeOfferItem>> _oneTimeOfferListItems;
    std::vector<Ref<PackSecondaryOfferItem>> _offerListItems;
    std::vector<Ref<PackListItem>> _listItems;
    std::vector<Ref<PackOneTimeOfferItem>> _testPackListItems;
    bool _initialized = false;
};
