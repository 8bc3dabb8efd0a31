#pragma once
#include "store/Purchasing.h"

#include <string>

class CharacterDataItem;
class ConsumableDataItem;
class WeaponDataItem;
struct UpgradeStep;

// What every screen that sells the next level of an item does around the store's order.
namespace UpgradeFlow {

/// After a refusal or a failed order: the offer of soft currency when the player is really short of it, otherwise
/// a plain error. Nothing that went wrong for another reason may look like a lack of coins.
void ShowRefusal(const UpgradeStep& level);
/// Asks the store; on a refusal shows it. True when the purchase may go on.
bool CheckCanBuy(const UpgradeStep& level, Purchasing::Currency currency);
/// Tells analytics of a level bought.
void ReportUpgrade(const UpgradeStep& level, const CharacterDataItem& character);
void ReportUpgrade(const UpgradeStep& level, const WeaponDataItem& weapon);
void ReportUpgrade(const UpgradeStep& level, const ConsumableDataItem& consumable);
/// "name|part|level", or "name|level" without a part.
std::string ItemBought(const std::string& name, const std::string& part, int level);

/// Tags the currency spent meanwhile with what was bought.
class CurrencyContext {
public:
    CurrencyContext(const std::string& kind, const std::string& itemBought);
    ~CurrencyContext();
    CurrencyContext(const CurrencyContext&) = delete;
    CurrencyContext& operator=(const CurrencyContext&) = delete;
};

} // namespace UpgradeFlow
