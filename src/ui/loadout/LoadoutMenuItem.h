#pragma once
#include "base/Event.h"
#include "data/store/Purchasing.h"
#include "data/user/Loadout.h"
#include "presentation/shell/UiTypes.h"

class CharacterListItem;
class StorePackData;

/// The card of one loadout (widgets/loadout-card), or the card that sells the next.
class LoadoutMenuItem final : public Engine::Component {
    ENGINE_COMPONENT(LoadoutMenuItem)

public:
    using LoadoutSlots = User::LoadoutSlots;

    /// A slot was tapped: its item or null, the loadout's index, the slot, and whether to highlight it (never).
    Event<std::shared_ptr<BaseItem>, int, LoadoutSlots, bool> EventLoadoutSelected;
    Event<int> EventLoadoutPurchased;

    /// For editing one of the player's own. An index beyond them makes it the buy card.
    void Setup(int loadoutIndex, LoadoutSlots selectedLoadout, bool setSelected);
    /// For showing anybody's, without marks.
    void Setup(std::shared_ptr<User::Loadout> loadout, int loadoutIndex);
    const std::shared_ptr<User::Loadout>& GetLoadout() const { return _loadout; }

    /// Nothing while the card is hidden or shows another loadout.
    void FlashFeedback(int loadoutIndex, LoadoutSlots slot);
    void UpdateCharacterNewTag();
    void UpdateWeaponNewTag();
    void UpdateConsumableNewTag();

    /// The slots' buttons.
    void CharacterSelected() { SlotSelected(LoadoutSlots::Character); }
    void PrimaryWeaponSelected() { SlotSelected(LoadoutSlots::PrimaryWeapon); }
    void SecondaryWeaponSelected() { SlotSelected(LoadoutSlots::SecondaryWeapon); }
    void PowerUp1Selected() { SlotSelected(LoadoutSlots::PowerUp1); }
    void PowerUp2Selected() { SlotSelected(LoadoutSlots::PowerUp2); }
    void BuyNewLoadout();

private:
    /// What one of the five slots is drawn with.
    struct SlotView {
        Ref<CharacterListItem> entry;
        Ref<Engine::SceneObject> empty, emptySelected;
        Ref<Engine::Tweener> flash;
    };

    SlotView SlotAt(LoadoutSlots slot) const;
    void SlotSelected(LoadoutSlots slot);
    void ShowLoadout(bool battle);
    void SetupSlot(LoadoutSlots slot, bool battle);
    void SetupCharacter(bool battle);
    void SetupWeapons(bool battle);
    void SetupConsumables(bool battle);
    void SetupSynergy(bool has);
    void SetSelected(LoadoutSlots selected);
    void UpdateNewTag(LoadoutSlots slot);
    Routine PlayLoadoutSlotFeedback(Ref<Engine::Tweener> flash);

    void SetupBuyCard();
    Routine BuyPack(Ref<StorePackData> pack);
    void ShowCantBuyPopup(Purchasing::OrderError error, Purchasing::Currency currency);
    void ShowPurchaseError();

    Ref<CharacterListItem> _character, _primaryWeapon, _secondaryWeapon, _powerUp1, _powerUp2;
    /// What an empty slot shows, and its mark while it is the one being edited.
    Ref<Engine::SceneObject> _characterEmpty, _primaryWeaponEmpty, _secondaryWeaponEmpty, _powerUp1Empty,
        _powerUp2Empty;
    Ref<Engine::SceneObject> _characterEmptySelected, _primaryWeaponEmptySelected, _secondaryWeaponEmptySelected,
        _powerUp1EmptySelected, _powerUp2EmptySelected;
    /// The slots' flashes when their item changes.
    Ref<Engine::Tweener> _flashFeedbackCharacter, _flashFeedbackPrimaryWeapon, _flashFeedbackSecondaryWeapon,
        _flashFeedbackPowerUp1, _flashFeedbackPowerUp2;
    Ref<Engine::SceneObject> _newLoadoutPanel, _loadoutPanel, _hardCurrencyIcon;
    Ref<Engine::Label> _cost;
    Ref<LocalizationKey> _purchaseErrorTitle, _purchaseErrorContent, _confirmPurchaseKey;
    /// The names of the character and of the primary weapon.
    Ref<Engine::Label> _characterTitle, _categoryTitle;
    /// The shadow of a legendary weapon's name.
    Color _categoryTitleShadow;
    Ref<Engine::Image> _characterTitlePanel, _categoryTitlePanel, _characterLoadoutGlow;
    Ref<Engine::Image> _loadoutOutlineTop, _loadoutOutlineBottom;
    Ref<Engine::SceneObject> _hasSynergy, _noSynergy;
    /// The two category icons take the colour of whichever is shown.
    Ref<Engine::Label> _noMatchText, _synergyDamageIncrease;
    Ref<LocalizationKey> _synergyDamageIncreaseKey;
    Ref<Engine::Image> _characterSynergyImage, _weaponSynergyImage;
    /// The warning that the loadout cannot be played.
    Ref<Engine::SceneObject> _isValid;

    std::shared_ptr<User::Loadout> _loadout;
    int _loadoutIndex = 0;
    /// Empty when no pack sells this loadout.
    Ref<StorePackData> _packData;
};

/// A consumable's thumbnail with its amount.
class LoadoutPowerUpItem final : public Engine::Component {
    ENGINE_COMPONENT(LoadoutPowerUpItem)

public:
    /// It may be null.
    void Setup(const std::shared_ptr<ConsumableDataItem>& consumableItem);

private:
    Ref<Engine::Image> _thumbFilled, _thumbEmpty;
    Ref<Engine::Label> _amountFilled, _amountEmpty;
    Ref<Engine::SceneObject> _filled, _empty, _emptyNoIcon;
};
