/*
 * Gathers the popups, texts and chest handling that the store's screens share, as free functions
 * that keep no state between calls. A failed order leads either to the popup that sells the
 * missing currency or to a general error. A bought chest is wrapped in a chest item that carries
 * its own opening routine, then handed to the chest state, which shows it.
 */
#include "store/ui/StoreScreens.h"

#include "app/App.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/AppStateManager.h"
#include "core/localization/LocalizationKey.h"
#include "core/utils/TextFormats.h"
#include "data/GameCatalog.h"
#include "data/LeagueData.h"
#include "data/items/ChestData.h"
#include "data/items/ChestDataItem.h"
#include "data/user/PendingChests.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "progression/chests/ChestStateParameter.h"
#include "server/api/Responses.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"
#include "store/CurrencyPopup.h"
#include "store/Store.h"

namespace StoreScreens {

using Purchasing::Currency;
using Purchasing::OrderError;

namespace {

std::string Localized(const Ref<LocalizationKey>& key, bool upperCase) {
    const std::string text = key->GetLocalized();
    return upperCase ? Text::ToUpper(text) : text;
}

} // namespace

// For a price of 500 and 320 held the result is 180; it is zero or negative if the player can pay.
// Every currency other than Hard is counted as Soft, so callers must rule out real-money prices
// first.
int Shortfall(Currency currency, const Purchasing::BuyableInfo& price) {
    const auto user = App::PrivateUser();
    if (currency == Currency::Hard) return price.HardCurrency().Value() - user->HardCurrency();
    return price.SoftCurrency().Value() - user->SoftCurrency();
}

void ShowCurrencyPopup(Currency currency, int missing) {
    const auto category =
        currency == Currency::Hard ? StorePackData::PackCategory::Hard : StorePackData::PackCategory::Soft;
    if (const auto popup = PopupManager::Instance()->ShowScreen<CurrencyPopup>()) popup->Setup(category, missing);
}

void ShowCantBuyPopup(OrderError error, Currency currency, const Purchasing::BuyableInfo& price,
                      const Ref<LocalizationKey>& errorTitle, const Ref<LocalizationKey>& errorContent,
                      bool upperCase) {
    // Only gems and coins can be topped up in the currency popup. Any other currency, and any
    // other error, ends in the general message.
    const bool inGameCurrency = currency == Currency::Hard || currency == Currency::Soft;
    if (error == OrderError::NotEnoughCurrency && inGameCurrency)
        return ShowCurrencyPopup(currency, Shortfall(currency, price));
    ShowPurchaseError(errorTitle, errorContent, upperCase);
}

void ShowPurchaseError(const Ref<LocalizationKey>& title, const Ref<LocalizationKey>& content, bool upperCase) {
    PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(Localized(title, upperCase),
                                                              Localized(content, upperCase));
}

void Confirm(const std::string& title, const Ref<LocalizationKey>& content, const Purchasing::BuyableInfo& price,
             std::function<void()> onConfirm, std::function<void()> onDismiss) {
    // The price is written into the localized content, so that text needs a place for it.
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(title, content->GetLocalized(PriceText(price)),
                                                                     true, std::move(onConfirm), std::move(onDismiss));
}

// Prices the purchase in the one currency that GetBestCurrency picks, even if the item could be
// bought in several.
std::string PriceText(const Purchasing::BuyableInfo& price) {
    const auto amount = [](std::string_view key, int value) {
        const auto text = Engine::Resources::Load<LocalizationKey>(key);
        // If the text resource is missing, the bare number is shown, with its digits still
        // grouped.
        return text ? text->GetLocalized(Utils::FormatNumberSpace(value)) : Utils::FormatNumberSpace(value);
    };
    switch (Purchasing::GetBestCurrency(price)) {
    // Real-money prices are looked up by product id, whereas the other two are formatted here from
    // the price itself.
    case Currency::Iap: return Store::GetPriceOrGet(price.ProductSku());
    case Currency::Hard: return amount("store.price-gems", price.HardCurrency().Value());
    case Currency::Soft: return amount("store.price-coins", price.SoftCurrency().Value());
    default: return {};
    }
}

void ShowChestPicture(const Ref<Engine::Image>& picture, const ChestData& chest) {
    Engine::SceneObject& slot = picture->GetObject();
    // A picture can be used again for another chest, so the crate of the previous one has to go
    // first.
    slot.DestroyChildren();
    const Ref<Engine::SceneObject> crate = chest.PlaceModel(&slot);
    // The image and the crate share a slot; the image is drawn only if the chest has no model to
    // place.
    picture->SetEnabled(!crate);
    if (!crate) return picture->SetSprite(chest.Icon());
    // A crate stands a little inside its box, as an icon does.
    constexpr float CrateShare = 0.85f;
    Engine::LayoutRect& rect = Engine::LayoutRect::Of(*crate);
    rect.AnchorAt(Engine::Alignment::Center);
    rect.SetAnchoredPosition({});
    const Vector2 room = Engine::LayoutRect::Of(slot).Size();
    const Vector2 size = rect.ExtraSize();
    // The smaller ratio makes the whole crate fit without distortion. In a room of 200 by 200, a
    // crate of 100 by 250 has ratios 2 and 0.8, so its scale is 0.85 * 0.8 = 0.68 and it measures
    // 68 by 170. A crate without a size keeps its scale, which avoids dividing by zero.
    if (size.x > 0 && size.y > 0)
        crate->SetLocalScale(Vector3::One * (CrateShare * std::min(room.x / size.x, room.y / size.y)));
}

std::string LeagueTitle(int league) {
    const auto& leagues = GameCatalog::Get().Leagues();
    // Leagues are indexed from zero; -1 or an index equal to their count gives an empty title.
    if (league < 0 || league >= std::ssize(leagues)) return {};
    return Text::ToUpper(leagues[league]->Title());
}

// Builds the item for the player's present league. An id with no chest data gives null, which
// callers must check.
std::shared_ptr<ChestDataItem> MakeChest(UniqueId chestId) {
    const Ref<ChestData> data = App::GetAllChestsData().ValueOr(chestId);
    if (!data) return nullptr;
    return std::make_shared<ChestDataItem>(data, App::PrivateUser()->League());
}

bool HoldsChest(const Reward& reward, UniqueId chestId) {
    return std::ranges::any_of(reward.chests, [&](const ChestReward& chest) { return chest.itemId == chestId; });
}

// The parameters are taken by value because the routine is suspended while the chest opens and
// outlives the caller's variables.
Routine OpenPendingChest(std::shared_ptr<ChestDataItem> chest, std::string kind, std::string itemBought) {
    // Lives until the routine ends, so it still covers the analytics call after the wait.
    const Analytics::CurrencyScope contexts(kind, itemBought);
    const auto opening = App::PrivateUser()->GetChestInventory().OpenPendingChest(chest->pending);
    co_await opening;
    // On a failed or empty answer the chest's reward is left unset and no opening is reported.
    if (opening->IsFaulted() || !opening->Result() || !opening->Result()->reward) co_return;
    chest->reward = opening->Result()->reward;
    Log::Info("mostra as recompensas {} {}", chest->reward->Hard(), chest->reward->Soft());
    Analytics::OpenChest(*chest, *chest->reward);
}

void ShowBoughtChest(std::shared_ptr<PendingChest> pending, std::string kind, std::string itemBought) {
    const auto chest = MakeChest(pending->ItemId());
    // Without chest data no opening will follow, so the analytics values set for this purchase are
    // cleared here.
    if (!chest) return Analytics::ClearCurrencyVars();
    // Moved only after MakeChest has read the item id; OpenPendingChest later takes the pending
    // chest from this field.
    chest->pending = std::move(pending);
    // The routine owns its strings and passes on copies, so it does not depend on this function's
    // arguments and can be started more than once.
    chest->openRoutine = [kind = std::move(kind),
                          itemBought = std::move(itemBought)](std::shared_ptr<ChestDataItem> item) {
        return OpenPendingChest(std::move(item), kind, itemBought);
    };
    // Nothing has been opened yet: the chest goes to the chest state together with the routine
    // that opens it.
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(nullptr, chest));
}

} // namespace StoreScreens
