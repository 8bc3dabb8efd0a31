#pragma once
#include <string>

namespace Purchasing {
class IBuyable;
enum class Currency;
} // namespace Purchasing

// Money and spending: the store window, purchases, the VIP popup, the rating prompt and rewarded videos.
namespace Analytics {

void EnterStore();
void LeaveStore();
void EnterStoreTab(const std::string& tab);
void LogItemPurchased(const Purchasing::IBuyable& storeItem, Purchasing::Currency currency);
/// `cameFrom` is the screen that opened the popup; empty reads as "none".
void SubscriptionShowedPopUp(const std::string& cameFrom, int count);
void SubscriptionClicked(const std::string& cameFrom, int subscriptionPeriod, int timesShownToPlayer);
void SubscriptionConfirmed(const std::string& cameFrom, int subscriptionPeriod, int timesShownToPlayer);
void ShowReviewPopup(bool prettyPrePopup);
void ReviewAppSelected(const std::string& option);
void CancelReviewSelected(const std::string& option);
void PressedVideoRewardButton();

} // namespace Analytics
