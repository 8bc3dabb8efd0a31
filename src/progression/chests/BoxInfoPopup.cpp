/*
 * Drives the chest popup and the boxes of the daily and the free chest. A `Set` call fills the
 * popup, each frame refreshes its timer and price, and hiding it clears the chest; its main
 * buttons pass the decision on to callbacks. The two boxes read the user's chest inventory afresh
 * on each frame, so they follow it without being told of changes. A click on a box can offer the
 * subscription or start a routine, shared by both, that requests the opening and then moves the
 * app to the chest state with the reward.
 */
#include "progression/chests/BoxInfoPopup.h"

#include <utility>

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/utils/TextFormats.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/GameInfo.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"
#include "data/store/BuyableInfo.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/chests/ChestStateParameter.h"
#include "server/api/Responses.h"
#include "services/analytics/Analytics.h"
#include "store/Store.h"
#include "store/SubscriptionPopUp.h"

using namespace Engine;
namespace Steps = Constants::TutorialSteps;

DESCRIBE(BoxInfoPopup::ContentGroup, FIELDS(Rarity, GroupRoot, AmountLabel, RarityLabel, BgRarity, BorderRarity))
DESCRIBE(BoxInfoPopup,
         FIELDS(_title, _softAmount, _itemsAmount, _contentRectTransform, _containsAtLeast, _chestContentRoot,
                _contentGroups, _hardCurrencyButton, _unlockTimerButton, _unlockingTimer, _unlockingGroup,
                _hasOtherUnlockingGroup, _timeToUnlock, _boxSlot, _openCost, _openCostFree, _confirmPurchaseGroup,
                _vipQueueGroup, _vipPlayerQueueGroup, _notVipPlayerQueueGroup, _baseHeight, _groupHeight),
         OPTIONAL(_purchasePriceLabel, _tutorialHand, _tutorialHandOpenNow, _hardcurrencyIconGroup,
                  _softcurrencyIconGroup),
         METHODS(ConfirmPurchase, ConfirmUnlockNow, ConfirmStartUnlocking, GetVip))
DESCRIBE(DailyChestBox,
         FIELDS(_availableGroup, _lockedImg, _nextInGroup, _readyGroup, _readyVipGroup, _pointsGroup, _nextBoxTimer,
                _nextVipTimer, _pointsLabel, _boxSlot, _dailyChestToastKey),
         METHODS(OnClick, OpenChest))
DESCRIBE(FreeChestBox,
         FIELDS(_availableChestImg, _lockedChestImg, _nextBoxTimer, _descriptionLabel, _nextInGroup, _nextInVipGroup,
                _nextVipTimer, _readyGroup, _freeKey, _vipOnlyKey),
         OPTIONAL(_bgGroup, _bgVipGroup, _bgCostFree, _bgCostVip, _bgCostSoldOut, _chestAmount, _notAvailablePanel),
         METHODS(OnClick, OpenChest))

namespace {

// Whether the feature is switched on at all, which is separate from whether this user has it; the
// code below combines the two.
bool VipEnabled() {
    return GameCatalog::Rules().featureToggle.vipEnabled;
}

bool CratesTutorialFinished() {
    return App::PrivateUser()->Tutorial().IsStepFinished(Steps::MenuFirstCrate, Steps::MenuSecondCrate);
}

// Equal bounds collapse into one number: 5 and 5 give "5", while 1 and 3 give "1 - 3".
std::string Range(int least, int most, bool spaced) {
    const auto format = [spaced](int number) { return spaced ? Utils::FormatNumberSpace(number) : ToText(number); };
    return least == most ? format(least) : format(least) + " - " + format(most);
}

void ShowSubscription(const std::string& origin) {
    if (const auto popup = PopupManager::Instance()->ShowScreen<SubscriptionPopUp>()) popup->Setup(origin);
}

User::ChestInventory& Chests() {
    return App::PrivateUser()->GetChestInventory();
}

/// Opens a daily or free chest: the request, then the opening window with its reward.
Routine OpenAccumulated(std::shared_ptr<ChestDataItem> chest,
                        User::ChestInventory::OpeningTask (User::ChestInventory::*open)()) {
    // Ends without a request when there is no chest or when the inventory already reports one
    // being opened.
    if (!chest || Chests().IsOpeningChest()) co_return;
    const Analytics::CurrencyScope contexts("OpenChest");
    chest->isOpening = true;
    // Clears the mark on the early return after a failed request as well. The captured pointer
    // keeps the chest alive until then.
    const ScopeExit clear{[chest] { chest->isOpening = false; }};
    // `open` is the inventory method to call, which is all that differs between the daily and the
    // free chest on this path.
    const auto task = (Chests().*open)();
    co_await task;
    // Failure and cancellation are tested before the result is read. In these cases, and for an
    // empty result, the app stays in its present state.
    if (task->IsFaulted() || task->IsCancelled() || !task->Result()) co_return;
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(task->Result()->reward, chest));
}

} // namespace

// ---- The popup ----

int BoxInfoPopup::Cost() const {
    return _chestItem ? _chestItem->UnlockNowCost() : 0;
}

// If slot 0 is counting down, asking for slot 2 reports another chest unlocking, and asking for
// slot 0 itself does not. An empty slot reports none.
void BoxInfoPopup::Set(int slotIndex) {
    const User::ChestInventory& chests = Chests();
    const Chest chest = chests.GetChestFromSlot(slotIndex);
    const bool hasOtherUnlocking = chests.HasUnlockingChest() && chest && !chest->IsUnlocking();
    Set(chest, hasOtherUnlocking, false);
}

void BoxInfoPopup::Set(const Chest& chest, bool hasOtherUnlocking, bool infoOnly) {
    // Reset on each filling. A confirmation left over from an earlier use would keep `OnHide` from
    // running the next dismiss callback.
    _executedConfirmationCallback = false;
    _chestItem = chest;
    if (!chest) return;
    SetShown(_confirmPurchaseGroup, false);
    _isUnlocking = chest->IsUnlocking();
    SetText(_title, Text::ToUpper(chest->Title()));

    // With the feature off, all three groups are hidden. With it on, exactly one of the two player
    // groups shows, while the queue group also needs another chest to be unlocking.
    const bool vip = VipEnabled(), hasVip = App::PrivateUser()->HasVip();
    SetShown(_vipQueueGroup, hasOtherUnlocking && vip);
    SetShown(_vipPlayerQueueGroup, vip && hasVip);
    SetShown(_notVipPlayerQueueGroup, vip && !hasVip);

    const ChestRewards& row = chest->Items();
    SetText(_softAmount, Range(row.minSoft, row.maxSoft, true));
    SetText(_itemsAmount, Range(row.GetMinQuantity(), row.GetMaxQuantity(), false));

    // Common items are left out of this sum: a chest that guarantees nothing rare or better hides
    // the whole section, whatever its other minimums are.
    const int guaranteed = row.GetMinQuantityByRarity(Rarity::rare) + row.GetMinQuantityByRarity(Rarity::epic) +
                           row.GetMinQuantityByRarity(Rarity::legendary);
    int shownGroups = 0;
    SetShown(_chestContentRoot, guaranteed >= 1);
    SetShown(_containsAtLeast, guaranteed >= 1);
    for (const ContentGroup& group : _contentGroups) {
        const int least = row.GetMinQuantityByRarity(group.Rarity);
        // For minimums of 2 rare, 1 epic and 0 legendary the sum is 3. The rare group shows "X2",
        // the epic one "X1", and the legendary one is hidden.
        const bool shown = guaranteed >= 1 && least >= 1;
        SetShown(group.GroupRoot, shown);
        if (!shown) continue;
        ++shownGroups;
        const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(group.Rarity));
        SetText(group.AmountLabel, "X" + ToText(least));
        for (const Ref<Label>& label : {group.AmountLabel, group.RarityLabel})
            if (label) label->SetColor(look.colorText);
        SetText(group.RarityLabel, Text::ToUpper(look.localizationKey ? look.localizationKey->GetLocalized() : ""));
        if (group.BgRarity) {
            group.BgRarity->SetColor(look.colorTagInside);
            if (look.material) group.BgRarity->SetMaterial(look.material);
        }
        if (group.BorderRarity) group.BorderRarity->SetColor(look.colorTagOutline);
    }
    // The panel grows by one group height for each group shown: two groups give the base height
    // plus twice the group height.
    if (_contentRectTransform)
        _contentRectTransform->SetHeight(_baseHeight + _groupHeight * static_cast<float>(shownGroups));

    // With `infoOnly`, everything that could start or speed up the unlocking is hidden, and only
    // the contents and the time are left.
    SetShown(_unlockingGroup, _isUnlocking && !infoOnly);
    SetShown(_hasOtherUnlockingGroup, hasOtherUnlocking && !infoOnly);
    SetShown(_unlockTimerButton, !hasOtherUnlocking && !_isUnlocking && !infoOnly);
    SetShown(_hardCurrencyButton, !infoOnly);
    // Capped at the chest's full unlock time, so the label cannot show more than that even if the
    // remaining time comes out longer.
    const TimeSpan remaining = std::min(chest->RemainingTimeToUnlock(), TimeSpan::FromSeconds(chest->UnlockTime()));
    SetText(_timeToUnlock, Utils::FormatTimeSpanShorter(remaining));
    CreateModel();

    const bool tutorial = !CratesTutorialFinished();
    // At most one hand shows, and only until the crate tutorial is finished. It is the open-now
    // hand for a chest that is already unlocking and the other one before that.
    if (_isUnlocking) {
        SetShown(_tutorialHandOpenNow, tutorial);
        SetShown(_tutorialHand, false);
    } else {
        SetShown(_tutorialHandOpenNow, false);
        SetShown(_tutorialHand, tutorial);
    }
    // Fills in the timer and the price at once, so that the popup does not show those of the
    // previous chest until the next frame.
    OnFrame();
}

void BoxInfoPopup::Set(const Chest& chest, std::function<void()> confirmationCallback,
                       std::function<void()> dismissCallback, const Purchasing::IBuyable& buyable) {
    // Comes first because it hides the confirmation group, which is shown again below. The chest
    // is presented for information only, as it is not yet in a slot to be unlocked.
    Set(chest, false, true);
    _confirmationCallback = std::move(confirmationCallback);
    _dismissCallback = std::move(dismissCallback);
    SetShown(_confirmPurchaseGroup, true);
    const Purchasing::BuyableInfo& price = buyable.BuyInfo();
    SetShown(_purchasePriceLabel, !price.IsIap());
    const Purchasing::Currency currency = Store::GetBestCurrencyForBuyable(buyable);
    if (currency == Purchasing::Currency::Soft) {
        SetShown(_softcurrencyIconGroup, true);
        SetShown(_hardcurrencyIconGroup, false);
        SetNumber(_purchasePriceLabel, price.SoftCurrency().Value());
    } else if (currency == Purchasing::Currency::Hard) {
        SetShown(_softcurrencyIconGroup, false);
        SetShown(_hardcurrencyIconGroup, true);
        SetNumber(_purchasePriceLabel, price.HardCurrency().Value());
    }
}

// Removes the old model before placing a new one, so that repeated `Set` calls leave no more than
// one in the slot.
void BoxInfoPopup::CreateModel() {
    if (_boxModel) Engine::Destroy(Ref<Object>(_boxModel));
    _boxModel = nullptr;
    if (_chestItem) _boxModel = _chestItem->Data()->PlaceModel(_boxSlot);
}

// Follows the clock in the texts alone. Which groups and buttons are visible was settled in `Set`
// and stays so until it is called again.
void BoxInfoPopup::OnFrame() {
    if (!_chestItem) return;
    const TimeSpan remaining =
        std::min(_chestItem->RemainingTimeToUnlock(), TimeSpan::FromSeconds(_chestItem->UnlockTime()));
    SetText(_unlockingTimer, Utils::FormatTimeSpan(remaining));
    // A tutorial chest shows as free whatever its computed cost, and so does any chest whose cost
    // is below 1.
    const int cost = _chestItem->Type() == ChestType::Tutorial ? 0 : Cost();
    const std::string price = cost < 1 ? Text::ToUpper(_openCostFree->GetLocalized()) : ToText(cost);
    for (const Ref<Label>& label : _openCost) SetText(label, price);
}

void BoxInfoPopup::ConfirmPurchase() {
    // Must be set before `Back`, since hiding the popup runs the dismiss callback unless this says
    // that the purchase was confirmed. The confirmation itself runs last, from a local copy, when
    // the popup has already been told to close.
    _executedConfirmationCallback = true;
    const auto confirm = _confirmationCallback;
    Back();
    if (confirm) confirm();
}

void BoxInfoPopup::ConfirmUnlockNow() {
    // Without a handler the button does nothing, not even its sound. The popup is not closed here,
    // whereas `ConfirmStartUnlocking` closes it with or without a handler.
    if (!UnlockNow) return;
    if (const auto audio = MenuAudioPlayer::Instance()) audio->ButtonUnlockNow();
    UnlockNow();
}

void BoxInfoPopup::ConfirmStartUnlocking() {
    if (StartUnlocking) {
        if (const auto audio = MenuAudioPlayer::Instance()) audio->ButtonStartUnlock();
        StartUnlocking();
    }
    Back();
}

void BoxInfoPopup::GetVip() {
    ShowSubscription("QueueChest");
}

void BoxInfoPopup::OnShow() {
    PopupWindow::OnShow();
    if (const auto audio = MenuAudioPlayer::Instance()) audio->OpenPopupCrate();
}

void BoxInfoPopup::OnHide() {
    PopupWindow::OnHide();
    // Runs for each way of closing other than a confirmed purchase, and is then dropped so that a
    // later hide cannot run it again.
    if (!_executedConfirmationCallback && _dismissCallback) _dismissCallback();
    _dismissCallback = nullptr;
    if (_boxModel) Engine::Destroy(Ref<Object>(_boxModel));
    _boxModel = nullptr;
    // Without a chest, `OnFrame` returns at once, so a hidden popup no longer refreshes its texts.
    _chestItem = nullptr;
    Caller = nullptr;
}

// ---- The daily chest ----

void DailyChestBox::OnCreated() {
    // Kept as the resting angle, because `OnFrame` overwrites the slot's rotation and needs a
    // fixed centre to sway around.
    _initialAngle = _boxSlot->LocalEulerAngles().z;
}

void DailyChestBox::OnFrame() {
    const auto& chest = Chests().GetDailyChest();
    if (!chest) return;
    const int accumulated = chest->CurrentAccumulated();
    const bool ready = chest->CanOpen(), vip = VipEnabled();
    SetShown(_lockedImg, accumulated == 0);
    SetShown(_nextInGroup, accumulated == 0);
    SetShown(_availableGroup, accumulated > 0);
    // With one chest accumulated, the points show until it is ready; then the VIP group shows if
    // the feature is on, and the plain one if not. With two or more ready, the plain group shows
    // in both cases.
    SetShown(_pointsGroup, accumulated >= 1 && !ready);
    SetShown(_readyGroup, (accumulated >= 2 && ready) || (accumulated == 1 && ready && !vip));
    SetShown(_readyVipGroup, accumulated == 1 && ready && vip);
    const DateTime now = App::UtcNow();
    // The time left on the lock plus one full unlock period: an hour of lock and a period of eight
    // hours show nine hours. Without a lock the label keeps its text.
    if (chest->lockedUntil)
        SetText(_nextVipTimer,
                Utils::FormatTimeSpanShorter((*chest->lockedUntil - now) + TimeSpan::FromSeconds(chest->UnlockTime())));
    // Clamped so that surplus points do not show: 25 points of 20 read "20/20".
    SetText(_pointsLabel, ToText(std::clamp(chest->currentUnlockPoints, 0, chest->UnlockPoints())) + "/" +
                              ToText(chest->UnlockPoints()));
    SetText(_nextBoxTimer, Utils::FormatTimeSpanShorter(chest->RemainingTimeToUnlock()));
    if (accumulated >= 1 && ready) {
        // The phase advances by 2 per second, so a ready chest sways 6 degrees to each side about
        // once every 3.1 seconds.
        _spin += Time::Delta() * 2;
        _boxSlot->SetLocalEulerAngles({0, 0, _initialAngle + std::sin(_spin) * 6});
    } else if (IsShown(_pointsGroup)) {
        _boxSlot->SetLocalEulerAngles({0, 0, _initialAngle});
    }
}

void DailyChestBox::OnClick() {
    const auto& chest = Chests().GetDailyChest();
    if (!chest) return;
    const bool ready = chest->CanOpen();
    // A single ready chest is kept for VIP users while the feature is on: others get the offer,
    // but with two accumulated they open one. This test has to precede the plain opening, which
    // would otherwise let them through.
    if (ready && chest->CurrentAccumulated() == 1 && VipEnabled() && !App::PrivateUser()->HasVip())
        return ShowSubscription("DailyChest");
    if (ready) return OpenChest();
    // Names the points still missing: 12 held of 20 gives 8.
    NotificationManager::Toast(
        Text::ToUpper(_dailyChestToastKey->GetLocalized(chest->UnlockPoints() - chest->currentUnlockPoints)));
}

void DailyChestBox::OpenChest() {
    StartRoutine(OpenRoutine());
}

// The routine takes its own shared pointer to the chest, so the object outlives the request even
// if the inventory replaces it meanwhile.
Routine DailyChestBox::OpenRoutine() {
    return OpenAccumulated(Chests().GetDailyChest(), &User::ChestInventory::OpenDailyChest);
}

// ---- The free chest ----

void FreeChestBox::OnFrame() {
    const auto& chest = Chests().GetFreeChest();
    if (!chest) return;
    const int a = chest->CurrentAccumulated();
    const bool vip = VipEnabled(), hasVip = App::PrivateUser()->HasVip();
    // Gives an empty reference past the end, so a layout with fewer than three images is not read
    // out of bounds.
    const auto at = [](const std::vector<Ref<SceneObject>>& images, size_t index) {
        return index < images.size() ? images[index] : Ref<SceneObject>();
    };
    // Each image pair swaps as the count passes its step. With two accumulated and VIP on, the
    // first two show as available and the third as locked; with VIP off, the third pair is hidden
    // altogether.
    SetShown(at(_lockedChestImg, 0), a == 0);
    SetShown(at(_lockedChestImg, 1), a < 2);
    SetShown(at(_lockedChestImg, 2), a < 3 && vip);
    SetShown(at(_availableChestImg, 0), a > 0);
    SetShown(at(_availableChestImg, 1), a >= 2);
    SetShown(at(_availableChestImg, 2), a > 2 && vip);
    SetShown(_nextInGroup, a == 0);
    SetShown(_nextInVipGroup, a == 1 && vip && !hasVip);
    SetShown(_readyGroup, a > 0);
    SetShown(_chestAmount, a > 0);
    SetText(_chestAmount, "x" + ToText(a));
    // The last chest left wears the VIP look while the feature is on, even for a user who has VIP.
    // Only the hint and the description below also ask whether the user has it.
    const bool plain = a >= 2 || (a == 1 && !vip);
    SetShown(_bgGroup, plain);
    SetShown(_bgCostFree, plain);
    SetShown(_bgVipGroup, a == 1 && vip);
    SetShown(_bgCostVip, a == 1 && vip);
    SetShown(_bgCostSoldOut, a == 0);
    SetShown(_notAvailablePanel, a == 0);
    const std::string timer = Utils::FormatTimeSpanShorter(chest->RemainingTimeToUnlock());
    SetText(_nextBoxTimer, timer);
    SetText(_nextVipTimer, timer);
    const bool vipOnly = a == 1 && vip && !hasVip;
    SetText(_descriptionLabel, Text::ToUpper((vipOnly ? _vipOnlyKey : _freeKey)->GetLocalized()));
}

void FreeChestBox::OnClick() {
    if (!App::IsValid()) return;
    const auto& chest = Chests().GetFreeChest();
    if (!chest) return;
    // Tested before `CanOpen`, so a user without VIP sees the offer for the last chest even when
    // it could not be opened yet.
    if (chest->CurrentAccumulated() == 1 && VipEnabled() && !App::PrivateUser()->HasVip())
        return ShowSubscription("FreeChestStore");
    if (!chest->CanOpen()) return;
    const auto state = App::GetAppStateManager()->CurrentState();
    // From the home screen a click only leads to the packs screen, and it takes another click
    // there to open the chest. In any other state nothing happens.
    if (state == Constants::AppState::Home)
        App::GetAppStateManager()->GoToState(Constants::AppState::Packs);
    else if (state == Constants::AppState::Packs)
        OpenChest();
}

void FreeChestBox::OpenChest() {
    StartRoutine(OpenRoutine());
}

Routine FreeChestBox::OpenRoutine() {
    return OpenAccumulated(Chests().GetFreeChest(), &User::ChestInventory::OpenFreeChest);
}
