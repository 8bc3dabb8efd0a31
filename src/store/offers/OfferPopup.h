/*
 * Joins a popup window with the purchase steps of OfferPurchase. Setup hands in the offer and
 * fills the view; the overrides of Host and Bought let the base run its routines on this component
 * and report a finished order to it. The chest layouts are put together on demand from the popup's
 * own fields, so one drawing function serves both currencies.
 */
#pragma once
#include "presentation/shell/PopupWindow.h"
#include "store/offers/OfferPurchase.h"

/// Shows a new one-time or recurring offer as it is made: what it gives, its price and how long it lasts.
class OfferPopup final : public PopupWindow, public OfferPurchase {
    ENGINE_COMPONENT(OfferPopup)

public:
    void Setup(OfferPtr offer);
    // Within this class the plain name OfferItem means this method and hides the type, so members
    // use OfferPtr and DisplayType instead.
    const OfferPtr& OfferItem() const { return _offer; }
    void Close();
    void ShowChestInfo();
    void GoToNewWeapon();
    void SetWeaponLayer(Ref<Engine::SceneObject> object);

    // Expiry is checked on each frame update, so an open popup notices it without another Setup.
    void OnFrame() override { UpdateExpirationTime(); }

private:
    void SetupCost();
    void SetupRatioTag();
    void UpdateExpirationTime();
    void ShowChest(const OfferChestLayout& layout, int amount);
    void SetHardReward(const std::string& text);
    void SetSoftReward(const std::string& text);
    void SetCardReward(const std::string& amount, const std::string& name, Rarity rarity);
    void ShowWeapon();
    void ShowCharacter();
    void ClearWeaponPreview();
    // The popup is itself the component, so callbacks made by Later do nothing once it is gone.
    Engine::Component& Host() override { return *this; }
    void Bought(DisplayType kind) override;
    Routine DisplayReward();
    // A null offer counts as not recurring.
    bool IsRecurring() const { return _offer && _offer->recurringTriggerInfo.has_value(); }

    Ref<Engine::SceneObject> _offerTitleGroup, _loadingGroup, _ratioTagGroup;
    Ref<Engine::Label> _offerTitle, _expirationTimeLabel, _ratioLabel;
    // The order must match the members of OfferChestLayout: group, picture, amount, league, name.
    // The last member, titleLabel, is left null.
    OfferChestLayout ChestAndHard() const {
        return {_chestAndHardGroup, _chestAndHardImage, _chestAndHardLabel, _chestAndHardLeagueLabel,
                _chestAndHardNameLabel};
    }
    OfferChestLayout ChestAndSoft() const {
        return {_chestAndSoftGroup, _chestAndSoftImage, _chestAndSoftLabel, _chestAndSoftLeagueLabel,
                _chestAndSoftNameLabel};
    }

    Ref<Engine::SceneObject> _chestAndHardGroup, _chestAndSoftGroup;
    Ref<Engine::Image> _chestAndHardImage, _chestAndSoftImage;
    Ref<Engine::Label> _chestAndHardLabel, _chestAndHardLeagueLabel, _chestAndHardNameLabel;
    Ref<Engine::Label> _chestAndSoftLabel, _chestAndSoftLeagueLabel, _chestAndSoftNameLabel;
    Ref<Engine::SceneObject> _hardGroup, _softGroup, _chestContentGroup;
    Ref<Engine::SceneObject> _characterGroup, _weaponGroup, _weaponSlot, _weaponTierGroup;
    Ref<Engine::Image> _characterImage;
    /// The weapon's picture, while the menu has no stage for its model.
    Ref<Engine::Label> _weaponTierLabel;
    Ref<Engine::SceneObject> _costGroup, _hardCurrencyRealCostIcon, _originalCostGroup;
    Ref<Engine::Label> _realCostLabel, _originalCostLabel;
    Ref<Engine::SceneObject> _rewardContainer, _hardAmountGroup, _softAmountGroup;
    Ref<Engine::Label> _nameLabel, _amountLabel, _hardAmountLabel, _softAmountLabel, _rarity;
    Ref<Engine::Image> _rarityBg;
    Ref<LocalizationKey> _defaultTitle;
};
