/*
 * Fills the store window with rows on the first entry to a state that shows it, then keeps those
 * rows up to date. Rows for packs and secondary offers are made once and set up again in place,
 * while rows for one-time offers are destroyed and made anew with each refresh. RefreshList brings
 * every block up to date and runs both on entry and when the offers change while the window is
 * enabled. Scrolling to a category is a routine that waits a moment, lays out the content and only
 * then measures it.
 */
#include "store/ui/PackScreen.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/Constants.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/items/ChestDataItem.h"
#include "data/store/OfferItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/ScrollView.h"
#include "presentation/shell/UiKit.h"
#include "services/analytics/StoreEvents.h"
#include "store/OfferManager.h"
#include "store/offers/OfferRows.h"
#include "store/ui/PackListItem.h"

using namespace Engine;

DESCRIBE(PackScreen,
         FIELDS(_specialOfferItem, _oneTimeOfferListItem, _offerListItem, _listItem, _scrollView, _oneTimeOfferGroup,
                _oneTimeOfferListRoot, _offerListRoot, _chestListRoot, _hardListRoot, _softListRoot, _testPacksGroup,
                _testPacksListRoot, _offerNewDealsInLabel, _newDealsInKey),
         OPTIONAL(_freeChestItem, _offerSnapOffset, _hardSnapOffset, _softSnapOffset))

namespace {

constexpr float SnapDelay = 0.05f;

Ref<OfferManager> Offers() {
    return App::GetOfferManager();
}

// RefreshOneTimeOffers and ListsOneTimeOffers share this test, so the rows on show and the scroll
// target cannot disagree. An offer still marked as new is held back, just like a claimed or
// expired one.
bool IsListed(const OfferItem& offer) {
    return !offer.isNew && !offer.claimed && !offer.IsExpired();
}

} // namespace

// Each handler added here has its matching removal in Finish; a new subscription needs both.
void PackScreen::Init() {
    WindowBase::Init();
    App::GetEventHub()->OffersChanged.Add(this, &PackScreen::ProcessOffersChanged);
    App::GetAppStateManager()->OnUpdateState.Add(this, &PackScreen::OnUpdateState);
}

void PackScreen::Finish() {
    // The hub and the state manager are reached through the app, so there is nothing to
    // unsubscribe from once its instance is gone.
    if (App::Instance()) {
        App::GetEventHub()->OffersChanged.Remove(this, &PackScreen::ProcessOffersChanged);
        App::GetAppStateManager()->OnUpdateState.Remove(this, &PackScreen::OnUpdateState);
    }
    WindowBase::Finish();
}

void PackScreen::ProcessEnterState(AppState previous, AppState current, StateParameter parameter) {
    // Only a move from a state without the store to one with it counts. Going between two states
    // that both show it changes neither the rows nor the scroll position.
    if (ShowsOn(previous) || !ShowsOn(current)) return;
    if (!_initialized) {
        FillContent();
        _initialized = true;
    }
    // Needed right after the first fill too, because FillContent makes no rows for one-time offers
    // or test packs.
    RefreshList();
    Show();
    if (previous == AppState::Chest) return; // back from a chest: stay where the player was
    // A category asked for by the caller comes first, then a free chest that can be opened, and
    // the top of the list is the fallback.
    if (const auto store = std::dynamic_pointer_cast<StoreStateParameter>(parameter))
        return SnapTo(store->PackCategory);
    // The free chest's row stands under the offer root, hence the offer category.
    if (const auto& free = App::PrivateUser()->GetChestInventory().GetFreeChest(); free && free->CanOpen())
        return SnapTo(PackCategory::Offer);
    ScrollToTop();
}

// Scrolls without refreshing. A parameter of another type casts to null and is ignored, and before
// the first fill there are no rows to scroll to; ProcessEnterState does its own snap.
void PackScreen::OnUpdateState(const StateParameter& parameter) {
    const auto store = std::dynamic_pointer_cast<StoreStateParameter>(parameter);
    if (store && _initialized) SnapTo(store->PackCategory);
}

void PackScreen::ProcessOffersChanged() {
    // A change that arrives while the window is not enabled can be dropped, since the next entry
    // refreshes the whole list.
    if (!Enabled()) return;
    RefreshList();
    ScrollToTop();
}

void PackScreen::RefreshState() {
    ProcessOffersChanged();
}

void PackScreen::FillContent() {
    _listItems.clear();
    _offerListItems.clear();
    _specialOfferItem->Setup(Offers()->GetMainOffer());
    // Added before the secondary offers so that it precedes them under the same root. Both
    // references are checked because a layout may leave the free chest out.
    if (_offerListRoot && _freeChestItem) InstantiateListItem(_freeChestItem, _offerListRoot);
    // The number of rows is fixed, however many offers exist at the moment. The index ties row to
    // offer: row 2 shows secondary offer 2 here and in RefreshSecondaryOffers, so the order of
    // _offerListItems must not change.
    for (int index = 0; index < Constants::Offers::MaxSecondaryOffers; ++index) {
        const auto row = InstantiateListItem(_offerListItem, _offerListRoot)->GetComponent<PackSecondaryOfferItem>();
        row->Setup(Offers()->GetSecondaryOffer(index));
        _offerListItems.push_back(row);
    }
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs()) {
        // Coins are sold here only for gems; those sold for money are offered when coins run short.
        if (pack->Category() == PackCategory::Soft && pack->BuyInfo().IsIap()) continue;
        const Ref<SceneObject> parent = GetPackParent(*pack);
        // Categories without a block of their own have no parent and get no row here; submission
        // test packs are listed by RefreshTestPacks.
        if (!parent) continue;
        const auto row = InstantiateListItem(_listItem, parent)->GetComponent<PackListItem>();
        row->Setup(pack, false);
        _listItems.push_back(row);
    }
}

// Null means that the category is not listed among the regular packs, which FillContent takes as a
// reason to skip it.
Ref<SceneObject> PackScreen::GetPackParent(const StorePackData& pack) const {
    switch (pack.Category()) {
    case PackCategory::Soft: return _softListRoot;
    case PackCategory::Hard: return _hardListRoot;
    case PackCategory::Chest: return _chestListRoot;
    default: return nullptr;
    }
}

void PackScreen::RefreshList() {
    RefreshOneTimeOffers();
    RefreshMainOffer();
    RefreshSecondaryOffers();
    RefreshRegularPacks();
    RefreshTestPacks();
    StartRoutine(DelayedHighlight());
}

// Waits for the end of the frame in which RefreshList set up the rows, and only then updates their
// highlights.
Routine PackScreen::DelayedHighlight() {
    co_await EndOfFrame{};
    for (const auto& row : _offerListItems) row->DelayedUpdateUpgradeSliderHighlight();
}

void PackScreen::RefreshOneTimeOffers() {
    // A row may already have been destroyed along with its parent, so each reference is checked
    // first.
    for (const auto& row : _oneTimeOfferListItems)
        if (row) Destroy(Ref(&row->GetObject()));
    _oneTimeOfferListItems.clear();
    // Hidden up front, so that both early returns below leave no empty group on the screen.
    _oneTimeOfferGroup->SetActive(false);
    const auto* offers = Offers()->GetOneTimeOffers();
    if (!offers) return;
    // Filtered before any row is made, because the group may appear only if something remains. Of
    // three offers, one new and one expired, a single row is made; with none left the group stays
    // hidden.
    std::vector<std::shared_ptr<OfferItem>> listed;
    std::ranges::copy_if(*offers, std::back_inserter(listed), [](const auto& offer) { return IsListed(*offer); });
    if (listed.empty()) return;
    _oneTimeOfferGroup->SetActive(true);
    for (const auto& offer : listed) {
        const auto row =
            InstantiateListItem(_oneTimeOfferListItem, _oneTimeOfferListRoot)->GetComponent<PackOneTimeOfferItem>();
        row->Setup(offer);
        _oneTimeOfferListItems.push_back(row);
    }
}

void PackScreen::RefreshMainOffer() {
    _specialOfferItem->Setup(Offers()->GetMainOffer());
}

void PackScreen::RefreshSecondaryOffers() {
    // Bounded by the rows that exist, so a call before FillContent does nothing.
    for (int index = 0; index < std::ssize(_offerListItems); ++index)
        _offerListItems[index]->Setup(Offers()->GetSecondaryOffer(index));
}

// Sets up each row again with the pack it already holds, so that it can pick up changed state
// without being made anew.
void PackScreen::RefreshRegularPacks() {
    for (const auto& row : _listItems)
        if (row->Current()) row->Setup(row->Current(), false);
}

void PackScreen::RefreshTestPacks() {
    _testPacksGroup->SetActive(false);
    if (!App::Instance() || !App::GetGameData().Info().featureToggle.storeSubmissionTestEnabled) return;
    _testPacksGroup->SetActive(true);
    for (const auto& row : _testPackListItems)
        if (row) Destroy(Ref(&row->GetObject()));
    _testPackListItems.clear();
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs()) {
        if (pack->Category() != PackCategory::SubmissionTest) continue;
        const auto row =
            InstantiateListItem(_oneTimeOfferListItem, _testPacksListRoot)->GetComponent<PackOneTimeOfferItem>();
        // The one-time offer row takes an offer, not a pack, so the pack is wrapped in one made on
        // the spot, with the pack's own price and reward and an empty id.
        const auto offer = std::make_shared<OfferItem>(OfferItem::OfferType::SubmissionTest, UniqueId::Empty, pack,
                                                       pack->BuyInfo(), std::make_shared<Reward>(pack->Info().reward));
        row->Setup(offer);
        // Kept apart from _oneTimeOfferListItems, although the row type is the same; otherwise
        // RefreshOneTimeOffers would destroy the test rows.
        _testPackListItems.push_back(row);
    }
}

// The countdown follows the first secondary offer alone and stands for the whole block. The text
// is emptied when that offer is absent, cannot expire or has already expired.
void PackScreen::OnFrame() {
    const auto first = App::Instance() ? Offers()->GetSecondaryOffer(0) : nullptr;
    const bool counting = first && first->CanExpire() && !first->IsExpired();
    _offerNewDealsInLabel->SetText(counting ? _newDealsInKey->GetLocalized(first->GetFormattedRemainingTimeToExpire())
                                            : std::string());
}

bool PackScreen::ListsOneTimeOffers() const {
    const auto* offers = Offers()->GetOneTimeOffers();
    return offers && std::ranges::any_of(*offers, [](const auto& offer) { return IsListed(*offer); });
}

// Started through SnapTo. The category is taken by value because the routine goes on after its
// caller has returned.
Routine PackScreen::Snap(PackCategory category) {
    co_await Seconds{SnapDelay};
    // The scroll view can be destroyed during the wait.
    if (!_scrollView) co_return;
    // Rows may have been added or resized just before, and the positions measured below would be
    // stale without a layout pass.
    _scrollView->Content().LayOutNow();
    switch (category) {
    case PackCategory::Offer:
        // With no one-time offer listed, the offer category goes to the very top instead of to the
        // offer root.
        if (!ListsOneTimeOffers()) {
            ScrollToTop();
            co_return;
        }
        SnapToTarget(*_offerListRoot, _offerSnapOffset);
        break;
    case PackCategory::Hard: SnapToTarget(*_hardListRoot, _hardSnapOffset); break;
    case PackCategory::Soft: SnapToTarget(*_softListRoot, _softSnapOffset); break;
    default: break;
    }
    co_await NextFrame{};
}

void PackScreen::SnapToTarget(SceneObject& target, float offset) {
    // Both tops in the view's own space: moving the content by their difference brings the target to the top.
    const LayoutRect& view = _scrollView->Viewport();
    const SceneObject& space = _scrollView->GetObject();
    const auto topOf = [&space](const LayoutRect& rect) {
        return space.InverseTransformPoint(rect.WorldCorners()[1]).y;
    };
    const Ref<LayoutRect> targetRect = target.GetComponent<LayoutRect>();
    if (!targetRect) return;
    // Motion left over from a swipe would otherwise carry the content away from the new offset.
    _scrollView->StopMoving();
    // With the view's top at 300, the target's at -500 and an offset of 24, the content moves up
    // by 300 + 500 - 24 = 776. The target then rests at 276, which is 24 below the top.
    _scrollView->SetOffset(_scrollView->Offset() + topOf(view) - topOf(*targetRect) - offset);
}

void PackScreen::ScrollToTop() {
    _scrollView->StopMoving();
    // The normalized position runs from 0 at the bottom to 1 at the top.
    _scrollView->SetNormalizedPosition(1);
}

// Makes an active copy under the parent and resets its local position, scale and rotation, so that
// nothing of the template's own placement carries over into the list.
Ref<SceneObject> PackScreen::InstantiateListItem(Ref<SceneObject> item, Ref<SceneObject> parent) {
    const Ref<SceneObject> copy = Instantiate(item, Placement{.parent = parent, .active = true});
    copy->SetLocalPosition(Vector3::Zero);
    copy->SetLocalScale(Vector3::One);
    copy->SetLocalRotation(Quaternion::Identity);
    return copy;
}

// Entering is reported here and leaving in Dismiss, so the two reports frame the time that the
// window is shown.
void PackScreen::Show() {
    Analytics::EnterStore();
    WindowBase::Show();
}

void PackScreen::Dismiss() {
    Analytics::LeaveStore();
    WindowBase::Dismiss();
}
