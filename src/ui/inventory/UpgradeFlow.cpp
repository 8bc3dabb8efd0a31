/*
 * Checks, places and reports the purchase of an item's next level. CheckCanBuy and PlaceOrder both
 * answer a refusal with ShowRefusal and a false result, so their caller needs no message of its
 * own. PlaceOrder neither holds the button nor calls ReportUpgrade; both are left to the caller,
 * which also has to tell its ButtonHold of a success.
 */
#include "ui/inventory/UpgradeFlow.h"

#include "app/App.h"
#include "base/Error.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/localization/LocalizationKey.h"
#include "data/items/UpgradeStep.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Resources.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"
#include "store/CurrencyPopup.h"
#include "store/Store.h"

namespace UpgradeFlow {
namespace {

std::string Localized(std::string_view key) {
    // A text resource that does not load gives an empty string, not a failure.
    const auto text = Engine::Resources::Load<LocalizationKey>(key);
    return text ? Text::ToUpper(text->GetLocalized()) : std::string();
}

} // namespace

void ShowRefusal(const UpgradeStep& level) {
    const auto user = App::PrivateUser();
    // Without a user the balance counts as 0. A price of 500 against 420 coins leaves 80 missing,
    // which the offer gets; 0 or less means the refusal had another cause.
    const int missing = level.BuyInfo().SoftCurrency().Value() - (user ? user->SoftCurrency() : 0);
    PopupManager& popups = *PopupManager::Instance();
    if (missing > 0) {
        if (const auto offer = popups.ShowScreen<CurrencyPopup>())
            offer->Setup(StorePackData::PackCategory::Soft, missing);
    } else if (const auto error = popups.ShowScreen<ErrorPopup>()) {
        error->Setup(Localized("upgrade.error-title"), Localized("upgrade.error"));
    }
}

ButtonHold::ButtonHold(Ref<Engine::Button> button) : _button(std::move(button)) {
    if (_button) _button->SetInteractable(false);
}

ButtonHold::~ButtonHold() {
    // This runs on every way out of the owning scope, early returns and exceptions included, so
    // only Succeeded keeps the button disabled.
    if (_button && !_succeeded) _button->SetInteractable(true);
}

bool CheckCanBuy(const UpgradeStep& level, Purchasing::Currency currency) {
    if (App::GetStore()->CanBuy(level, currency) == Purchasing::OrderError::None) return true;
    ShowRefusal(level);
    return false;
}

void ReportUpgrade(const UpgradeStep& level, const CharacterDataItem& character) {
    Analytics::UpgradeCharacter(level, character);
}

void ReportUpgrade(const UpgradeStep& level, const WeaponDataItem& weapon) {
    Analytics::UpgradeWeapon(level, weapon);
}

void ReportUpgrade(const UpgradeStep& level, const ConsumableDataItem& consumable) {
    Analytics::UpgradeConsumable(level, consumable);
}

std::string ItemBought(const std::string& name, const std::string& part, int level) {
    return part.empty() ? name + "|" + ToText(level) : name + "|" + part + "|" + ToText(level);
}

RoutineOf<bool> PlaceOrder(std::shared_ptr<const UpgradeStep> level, std::string kind, std::string itemName,
                           std::string part) {
    // The scope lives in the coroutine's frame, so it stays open across the wait until the
    // coroutine ends. The parameters are taken by value because references could dangle while it
    // is suspended.
    const Analytics::CurrencyScope context(kind, ItemBought(itemName, part, level->level));
    const Store::OrderPtr order = App::GetStore()->Buy(*level, Purchasing::Currency::SoftItem);
    co_await order;
    if (!order->IsFaulted()) co_return true;
    Log::Info("{} refused: {}", kind, MessageOf(order->Exception()));
    ShowRefusal(*level);
    co_return false;
}

} // namespace UpgradeFlow
