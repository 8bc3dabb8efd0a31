/*
 * Declares a popup whose Setup overloads, one for each shape of advice, share one set of widgets
 * and two callbacks. A caller runs one Setup, and the button methods then use what it stored.
 */
#pragma once
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

#include <functional>

class CharacterDataItem;
class ConsumableDataItem;
class WeaponDataItem;

/// Stops a battle press with one piece of advice: a chest to open, a stronger weapon to equip, or something to
/// upgrade. One button leads there, the other battles anyway.
class AdvicePopup final : public PopupWindow {
    ENGINE_COMPONENT(AdvicePopup)

public:
    // Setup with a type alone acts on IdleChest and OpenChest, and the one with a weapon on
    // NewWeapon and Upgrade. Stronger weapons, characters and consumables have overloads that take
    // no type.
    enum class AdviceType { StrongerWeapon = 0, Upgrade = 1, IdleChest = 2, OpenChest = 3, NewWeapon = 4, Char = 5 };
    using Action = std::function<void()>;

    void Setup(AdviceType type, Action goToAction, Action battleAction);
    void Setup(const std::shared_ptr<WeaponDataItem>& weakerWeapon,
               const std::shared_ptr<WeaponDataItem>& strongerWeapon, Action goToAction, Action battleAction);
    // The weapon must not be null for NewWeapon or Upgrade; for other types it is not read.
    void Setup(AdviceType type, const std::shared_ptr<WeaponDataItem>& weapon, Action goToAction, Action battleAction);
    void Setup(const std::shared_ptr<CharacterDataItem>& character, Action goToAction, Action battleAction);
    void Setup(const std::shared_ptr<ConsumableDataItem>& consumable, Action goToAction, Action battleAction);
    void Reset();

    void Dismiss();
    void Battle();
    void GoToAction();

private:
    // Pass false to leave the battle button's caption untouched.
    void Begin(Action goToAction, Action battleAction, bool battleCaption = true);
    void ShowWeapon(const Ref<Engine::Image>& image, const Ref<Engine::Label>& label,
                    const std::shared_ptr<WeaponDataItem>& weapon) const;

    Ref<Engine::Label> _title, _content, _battleButton, _goToButton, _weaponDescription;
    Ref<Engine::SceneObject> _weaponCompare;
    Ref<Engine::Image> _weakerWeaponImage, _strongerWeaponImage;
    Ref<Engine::Label> _weakerWeaponLabel, _strongerWeaponLabel, _weakerWeaponLevel, _strongerWeaponLevel;
    // The localization keys may be empty: the label then keeps its text.
    Ref<LocalizationKey> _strongerWeaponTitleKey, _strongerWeaponContentKey;
    Ref<Engine::SceneObject> _newWeapon;
    Ref<Engine::Image> _newWeaponImage;
    Ref<Engine::Label> _newWeaponLabel;
    Ref<LocalizationKey> _newWeaponTitleKey, _newWeaponContentKey;
    Ref<Engine::SceneObject> _upgradableWeapon;
    Ref<Engine::Image> _upgradableWeaponImage;
    Ref<Engine::Label> _upgradableWeaponLabel;
    Ref<LocalizationKey> _upgradableWeaponTitleKey, _upgradableWeaponContentKey;
    // Serves consumables as well as characters.
    Ref<Engine::SceneObject> _upgradableChar;
    Ref<Engine::Image> _upgradableCharImage;
    Ref<Engine::Label> _upgradableCharLabel, _charDescription;
    Ref<LocalizationKey> _upgradableCharTitleKey, _upgradableCharContentKey, _upgradableConsumableContentKey;
    Ref<LocalizationKey> _idleChestTitleKey, _idleChestContentKey, _openChestTitleKey, _openChestContentKey;
    Ref<LocalizationKey> _battleKey, _goToInventoryKey, _goToUpgradeKey, _goToChestKey, _goToCharKey,
        _goToConsumableKey;
    // Either may be empty; its button then only closes the popup.
    Action _goToAction, _battleAction;
};
