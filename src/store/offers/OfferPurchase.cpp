/*
 * Takes an offer from the press of its buy button to the reveal of what it gave. Click checks and
 * marks the purchase, ProcceedBuy tests whether it can be paid for, Confirmation asks the player
 * if needed, and BuyPack places the order and reports to Bought. A chest takes a second path: a
 * listener set up before the order waits for it, and ChestAdded ties it to the offer and calls
 * ChestArrived. The flag _buyInProgress spans the whole path, so each way out has to clear it.
 */
#include "store/offers/OfferPurchase.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "core/utils/TextFormats.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/UiKit.h"
#include "progression/UIRewardAnimation.h"
#include "progression/chests/ChestStateParameter.h"
#include "services/analytics/Analytics.h"
#include "store/Store.h"
#include "store/ui/StoreScreens.h"

using namespace Engine;
using DisplayType = OfferItem::OfferDisplayType;

namespace {

constexpr const char* AnalyticsKind = "OfferPack";
constexpr int FlyingIcons = 5;
constexpr int HardCurrencyFlyIn = 1;
constexpr float FeedbackLinger = 0.1f;

// Looks at the first entry only; further ones in the same reward are ignored. An empty list or an
// id missing from the catalogue gives no card. An item missing from the inventory still gives one,
// with its data, picture and quantity, but with a null item and zero progress, so callers must
// test item before using the rest.
template <class Item, class Data, class Entry, class Picture>
std::optional<OfferCard> CardOf(const std::vector<Entry>& entries, const App::Table<Data>& catalog, Picture picture) {
    if (entries.empty()) return std::nullopt;
    const Entry& entry = entries.front();
    const Ref<Data> data = catalog.ValueOr(entry.itemId);
    if (!data) return std::nullopt;
    OfferCard card{.data = data, .picture = picture(*data), .quantity = entry.quantity};
    const auto item = App::PrivateUser()->Inventory().template GetItem<Item>(entry.itemId);
    if (!item) return card;
    card.item = item;
    card.owned = item->Owned();
    card.level = item->GetCurrentLevel();
    card.canUpgrade = item->CanUpgrade();
    card.cards = item->Amount();
    // Without a next upgrade cardsNeeded stays 0, which ShowProgress draws as a full bar.
    if (const auto next = item->GetNextPartUpgrade()) card.cardsNeeded = next->BuyInfo().ItemCurrency().Value();
    return card;
}

} // namespace

void OfferChestLayout::Show(OfferItem& offer, int amount) const {
    group->SetActive(true);
    // An offer without chests leaves picture, league and name as they were; the amount is written
    // either way.
    if (!offer.OfferChests().empty()) {
        const ChestDataItem& chest = *offer.OfferChests().front().chestItem;
        StoreScreens::ShowChestPicture(image, *chest.Data());
        leagueLabel->SetText(StoreScreens::LeagueTitle(chest.league));
        nameLabel->SetText(Text::ToUpper(chest.Data()->Title()));
    }
    label->SetText(Utils::FormatNumberSpace(amount));
}

std::optional<OfferCard> OfferCard::Of(const OfferItem& offer, DisplayType kind) {
    const Reward& reward = offer.Contents();
    switch (kind) {
    case DisplayType::Weapon:
        return CardOf<WeaponDataItem>(reward.weapons, App::GetAllWeaponsData(),
                                      [](const WeaponData& data) { return data.Icon(); });
    case DisplayType::Character:
        return CardOf<CharacterDataItem>(reward.characters, App::GetAllCharactersData(),
                                         [](const CharacterData& data) { return data.BigIcon(); });
    case DisplayType::Consumable:
        return CardOf<ConsumableDataItem>(reward.consumables, App::GetAllConsumablesData(),
                                          [](const ConsumableData& data) { return data.StoreIcon(); });
    default: return std::nullopt;
    }
}

bool OfferPurchase::CanClick() const {
    return _offer && !_offer->IsExpired() && !_offer->claimed && !_buyInProgress;
}

void OfferPurchase::Click() {
    if (!CanClick()) return;
    // Set before anything is shown, so a second press fails CanClick while a dialog or an order is
    // open. It is cleared by a failed check in ProcceedBuy, by cancelling the confirmation, or at
    // the end of BuyPack.
    _buyInProgress = true;
    const Currency currency = _offer->GetCurrencyTypeToBuy();
    // A real-money purchase skips the game's own confirmation. The kind only serves that
    // confirmation's title, so Unknown is enough here.
    if (currency == Currency::Iap) return ProcceedBuy(currency, DisplayType::Unknown, false);
    ProcceedBuy(currency, _offer->GetOfferDisplayType(), true);
}

void OfferPurchase::ProcceedBuy(Currency currency, DisplayType kind, bool confirm) {
    const OrderError error = _offer->CanBuy();
    if (error != OrderError::None) {
        ShowCantBuyPopup(error, currency);
        _buyInProgress = false;
        return;
    }
    if (confirm) return Confirmation(kind);
    Host().StartRoutine(BuyPack());
}

void OfferPurchase::Confirmation(DisplayType kind) {
    std::string title;
    // These kinds are named after the item they give, the others after their pack. If neither is
    // found, the title stays empty.
    if (kind == DisplayType::Consumable || kind == DisplayType::Character || kind == DisplayType::Weapon) {
        if (const auto card = OfferCard::Of(*_offer, kind)) title = Text::ToUpper(card->data->Title());
    } else if (_offer->pack) {
        title = Text::ToUpper(_offer->pack->Title());
    }
    StoreScreens::Confirm(title, _confirmPurchaseKey, _offer->BuyInfo(),
                          Later([](OfferPurchase& row) { row.Host().StartRoutine(row.BuyPack()); }),
                          Later([](OfferPurchase& row) { row._buyInProgress = false; }));
}

void OfferPurchase::ShowCantBuyPopup(OrderError error, Currency currency, bool upperCase) {
    StoreScreens::ShowCantBuyPopup(error, currency, _offer->BuyInfo(), _purchaseErrorTitle, _purchaseErrorContent,
                                   upperCase);
}

Routine OfferPurchase::BuyPack() {
    // The routine keeps its own share of the offer, since Setup may put another one into _offer
    // while the order is pending.
    const OfferPtr offer = _offer;
    if (!offer || offer->IsExpired()) {
        _buyInProgress = false;
        co_return;
    }
    const std::string packName = offer->pack ? offer->pack->Name() : std::string();
    Analytics::SetupCurrencyVars(AnalyticsKind, packName);
    const bool hasChests = offer->GetBaseChestsAmount() > 0;
    // The contexts stay set only for a chest on its way to the opening screen, whose opening clears them.
    bool chestWillOpen = false;
    // Runs on each way out below, the early returns included. It is declared after chestWillOpen
    // and therefore destroyed before it, so the captured reference is still valid when it runs.
    const ScopeExit done{[this, &chestWillOpen] {
        if (!chestWillOpen) Analytics::ClearCurrencyVars();
        _buyInProgress = false;
    }};

    const Currency currency = offer->GetCurrencyTypeToBuy();
    // Checked a second time because the balance or the offer may have changed while the
    // confirmation was open.
    if (const OrderError error = offer->CanBuy(); error != OrderError::None) {
        if (ShowsCantBuyAfterConfirm()) ShowCantBuyPopup(error, currency, false);
        co_return;
    }
    // Subscribed before the order is placed, because the chest may be added while the order is
    // still being awaited.
    if (hasChests) {
        _chestListener = App::PrivateUser()->GetChestInventory().GetPendingChests().Added.Add(
            &Host(), [this](std::shared_ptr<PendingChest> pending) { ChestAdded(std::move(pending)); });
    }
    const Store::OrderPtr order = App::GetStore()->Buy(*offer, currency);
    co_await order;
    if (order->IsFaulted()) {
        // No chest will come from a failed order, so the listener must not stay behind and react
        // to a later one.
        StopListening();
        StoreScreens::ShowPurchaseError(_purchaseErrorTitle, _purchaseErrorContent, false);
        co_return;
    }
    offer->claimed = true;
    chestWillOpen = hasChests;
    Bought(offer->GetOfferDisplayType());
}

void OfferPurchase::StopListening() {
    // Harmless to call twice: the handle is reset to None below, and a second call returns here.
    if (_chestListener == Subscription::None) return;
    if (const auto user = App::PrivateUser()) user->GetChestInventory().GetPendingChests().Added.Remove(_chestListener);
    _chestListener = Subscription::None;
}

// Wraps an action for a dialog that may outlive the row. The host reference is tested when the
// callback runs; host and purchase are parts of one object, so a living host means that the raw
// pointer is still good.
std::function<void()> OfferPurchase::Later(std::function<void(OfferPurchase&)> action) {
    return [host = Ref(&Host()), self = this, action = std::move(action)] {
        if (host) action(*self);
    };
}

void OfferPurchase::ChestAdded(std::shared_ptr<PendingChest> pending) {
    // The listener hears of each pending chest added to the inventory. One that belongs to
    // something else is passed over and the listener stays in place.
    if (!_offer || !_offer->ContainPendingChest(*pending)) return;
    StopListening();
    // The offer's entry is looked up before pending is moved into it, since the lookup still needs
    // the chest.
    OfferItem::OfferChest* chest = _offer->GetPendingChest(*pending);
    chest->chestItem->pending = std::move(pending);
    chest->chestItem->openRoutine = [offer = _offer](std::shared_ptr<ChestDataItem> item) {
        return StoreScreens::OpenPendingChest(std::move(item), AnalyticsKind, offer->pack ? offer->pack->Name() : "");
    };
    ChestArrived();
}

Routine OfferPurchase::OpenChestRoutine(std::shared_ptr<ChestDataItem> chest) const {
    return StoreScreens::OpenPendingChest(std::move(chest), AnalyticsKind,
                                          _offer && _offer->pack ? _offer->pack->Name() : std::string());
}

bool OfferPurchase::OpenNextChest() {
    OfferItem::OfferChest* chest = _offer ? _offer->GetNextUnclaimedChest() : nullptr;
    if (!chest) return false;
    // Marked before the screen changes, so that another call goes on to the next unclaimed chest
    // instead of opening this one twice.
    chest->claimed = true;
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(nullptr, chest->chestItem));
    return true;
}

// Needs a non-null _offer. It passes the whole reward and no chest, the reverse of OpenNextChest,
// which passes a chest and no reward.
void OfferPurchase::RevealRewards() const {
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(_offer->reward, nullptr));
}

void OfferPurchase::PlaySuccessGlowFeedback() {
    Host().StartRoutine(GlowFeedback());
}

Routine OfferPurchase::GlowFeedback() {
    SetShown(_successFeedback, true);
    _successFeedback->Replay();
    // Waits a little longer than the animation lasts: a duration of 0.5 gives 0.6 seconds before
    // it is hidden.
    co_await Seconds{_successFeedback->Duration() + FeedbackLinger};
    SetShown(_successFeedback, false);
}

void OfferPurchase::PlaySuccessHardCurrency() {
    UIRewardAnimation::Animate(HardCurrencyFlyIn, FlyingIcons, Ref(&Host().GetObject()), nullptr);
}

std::string OfferPurchase::Countdown() const {
    const std::string remaining = _offer ? _offer->GetFormattedRemainingTimeToExpire() : std::string();
    // Also empty when the row has no _endsInKey, so callers can write the result straight into
    // their label.
    return remaining.empty() || !_endsInKey ? std::string() : _endsInKey->GetLocalized(remaining);
}

void OfferPurchase::ShowProgress(const OfferCard& card, Ref<Label> label, Ref<Slider> slider, Ref<Image> fill,
                                 Ref<SceneObject> arrow) const {
    // With 15 cards of 20 the label reads 15/20, the bar stands at 0.75 and the arrow is off. With
    // 20 of 20 the arrow comes on and the fill takes the upgradable colour. A need of 0 counts as
    // enough and gives 1, which also avoids dividing by zero.
    const bool enough = card.cards >= card.cardsNeeded;
    label->SetText(ToText(card.cards) + "/" + ToText(card.cardsNeeded));
    slider->SetValueSilently(
        card.cardsNeeded > 0 ? static_cast<float>(card.cards) / static_cast<float>(card.cardsNeeded) : 1.0f);
    fill->SetColor(enough ? _sliderFillColorUpgradable : _sliderFillColorNormal);
    arrow->SetActive(enough);
}
