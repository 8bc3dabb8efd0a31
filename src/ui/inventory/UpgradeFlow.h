#pragma once
#include "base/Ref.h"
#include "data/store/Purchasing.h"

#include <memory>
#include <string>

template <class Result> class RoutineOf;

namespace Engine {
class Button;
}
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
/// Orders `level`, paid in cards and coins, while analytics hears that the spending is a `kind` of upgrade of the
/// item named, of its `part` (empty for none). A failed order shows its refusal; true when the order went through.
RoutineOf<bool> PlaceOrder(std::shared_ptr<const UpgradeStep> level, std::string kind, std::string itemName,
                           std::string part);

/// Keeps an upgrade button disabled while its order is checked and placed. The button comes back when the hold
/// ends, unless the order went through: then the presentation that follows takes over the screen.
class ButtonHold {
public:
    explicit ButtonHold(Ref<Engine::Button> button);
    ~ButtonHold();
    ButtonHold(const ButtonHold&) = delete;
    ButtonHold& operator=(const ButtonHold&) = delete;
    void Succeeded() { _succeeded = true; }

private:
    Ref<Engine::Button> _button;
    bool _succeeded = false;
};

} // namespace UpgradeFlow
