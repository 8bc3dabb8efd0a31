#pragma once
#include "core/localization/LocalizationKey.h"
#include "data/store/Purchasing.h"
#include "engine/routines/Routine.h"

#include <string>

class ChestData;
class ChestDataItem;
class PendingChest;

namespace Engine {
class Image;
}
class StorePackData;
struct Reward;

// What the store's rows and popups share: their can't-buy and error popups, the analytics contexts, and the texts of
// leagues and chests.
namespace StoreScreens {

/// The currency popup for the shortfall when the player is short of that currency, else the error popup.
void ShowCantBuyPopup(Purchasing::OrderError error, Purchasing::Currency currency, const Purchasing::BuyableInfo& price,
                      const Ref<LocalizationKey>& errorTitle, const Ref<LocalizationKey>& errorContent, bool upperCase);
/// The currency popup of gems or coins, for the amount missing.
void ShowCurrencyPopup(Purchasing::Currency currency, int missing);
/// What is missing to pay that price in that currency.
int Shortfall(Purchasing::Currency currency, const Purchasing::BuyableInfo& price);
void ShowPurchaseError(const Ref<LocalizationKey>& title, const Ref<LocalizationKey>& content, bool upperCase);
/// Yes and no; `onDismiss` also runs when the player says no. The content's {0} is the price, in the currency that
/// the store will take.
void Confirm(const std::string& title, const Ref<LocalizationKey>& content, const Purchasing::BuyableInfo& price,
             std::function<void()> onConfirm, std::function<void()> onDismiss);
/// "50 gems", "120 coins", or the store's price of a product; empty for what costs nothing.
std::string PriceText(const Purchasing::BuyableInfo& price);

/// Books the coming balance changes, of currency and of cards, to a purchase.

/// Draws the chest's crate, fitted into the picture's box, as the store's packs and the chest slots draw it; a chest
/// without one shows its icon.
void ShowChestPicture(const Ref<Engine::Image>& picture, const ChestData& chest);
/// Upper-cased; empty for an unknown league.
std::string LeagueTitle(int league);
/// A chest of that kind in the player's league; null for an unknown chest.
std::shared_ptr<ChestDataItem> MakeChest(UniqueId chestId);
/// Whether a chest part of the reward is of that kind.
bool HoldsChest(const Reward& reward, UniqueId chestId);
/// Opens the pending chest of `chest` and keeps its reward, with the contexts set for the opening only.
Routine OpenPendingChest(std::shared_ptr<ChestDataItem> chest, std::string kind, std::string itemBought);
/// Goes to the chest screen with a chest that a purchase brought, which opens it with the purchase's contexts set.
/// An unknown chest only ends the purchase's contexts.
void ShowBoughtChest(std::shared_ptr<PendingChest> pending, std::string kind, std::string itemBought);

} // namespace StoreScreens
