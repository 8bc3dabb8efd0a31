/*
 * Declares the three kinds of offer row, each a scene component that also takes on the shared
 * purchase flow of OfferPurchase. Setup gives a row its offer, and the flow then calls back
 * through the overrides: Host supplies the component itself, Bought receives the kind that was
 * bought, and ChestArrived starts the DisplayReward routine. The offer pointer, _offer, is not
 * declared in the rows but inherited, so the flow and the row's drawing work on the same offer.
 * The one-time and main rows also refresh their expiration time from OnFrame, while the secondary
 * row has no such label.
 */
#pragma once
#include "store/offers/OfferPurchase.h"

// The store's offer rows: the one-time offers that have popped, the main offer, and the five secondary places.

/// The price row of an offer, in game currency or money, with its struck original price.
struct OfferCostLayout {
    DESCRIBED(OfferCostLayout)
    Ref<Engine::SceneObject> costGroup, hardCurrencyRealCostIcon, softCurrencyRealCostIcon;
    Ref<Engine::Label> realCostLabel;
    Ref<Engine::SceneObject> originalCostGroup, hardCurrencyOriginalCostIcon, softCurrencyOriginalCostIcon;
    Ref<Engine::Label> originalCostLabel;

    // Const because the layout itself does not change: the refs stay as bound, and what changes is
    // the scene objects they point to. Nothing about the offer is remembered here, so a changed
    // price needs another call.
    void Show(const OfferItem& offer) const;
};

/// The card-progress block of an offered weapon or character.
struct OfferProgressLayout {
    DESCRIBED(OfferProgressLayout)
    Ref<Engine::SceneObject> upgradeGroup, upgradeArrow;
    Ref<Engine::Label> upgradeSliderLabel;
    Ref<Engine::Slider> upgradeSlider;
    Ref<Engine::Image> sliderFillImage;
};

/// A one-time offer that has popped, or a test pack.
class PackOneTimeOfferItem final : public Engine::Component, public OfferPurchase {
    ENGINE_COMPONENT(PackOneTimeOfferItem)

public:
    void Setup(OfferPtr offer);
    // Inside the class this method hides the type of the same name, so members have to reach the
    // type through OfferPtr or a qualified name. It returns a reference to the row's own pointer;
    // copy it to hold on to an offer after the row is given another.
    const OfferPtr& OfferItem() const { return _offer; }
    // Runs on each frame callback, so UpdateExpirationTime has to stay cheap and must give the
    // right result however often it is repeated.
    void OnFrame() override { UpdateExpirationTime(); }

private:
    Engine::Component& Host() override { return *this; }
    // The main row answers the same; the secondary row does not override this and keeps the
    // inherited answer.
    bool ShowsCantBuyAfterConfirm() const override { return true; }
    void Bought(DisplayType kind) override;
    // Showing the reward can span several frames, so it runs as a routine on this component and
    // the caller does not wait for it to finish.
    void ChestArrived() override { StartRoutine(DisplayReward()); }
    Routine DisplayReward();
    void UpdateExpirationTime();
    void UpdateSoldOut();
    // Chest with hard currency and chest with soft currency share this method; the layout picks
    // the widgets and the key names the currency. A layout passed straight from ChestAndHard or
    // ChestAndSoft is a temporary, so don't keep a reference to it after the call.
    void ShowChest(const OfferChestLayout& layout, int amount, const Ref<LocalizationKey>& currencyKey);
    void ShowCard(DisplayType kind, Ref<Engine::SceneObject> group, Ref<Engine::Image> image, Ref<Engine::Label> name,
                  Ref<Engine::Label> amount);
    void SetRarity(Rarity rarity);

    Ref<Engine::SceneObject> _loadingGroup, _ratioTagGroup, _newTagGroup;
    Ref<Engine::Label> _ratioLabel, _expirationTimeLabel;
    Ref<Engine::SceneObject> _hardGroup, _softGroup, _chestGroup;
    Ref<Engine::Label> _hardTitleLabel, _hardAmountLabel, _softTitleLabel, _softAmountLabel;
    // The layout is filled by position: group, image, chest label, league, name, title. The last
    // four are all labels, so swapping two of them still compiles and puts text in the wrong
    // place.
    OfferChestLayout ChestAndHard() const {
        return {_chestAndHardGroup,       _chestAndHardImage,     _chestAndHardLabel,
                _chestAndHardLeagueLabel, _chestAndHardNameLabel, _chestAndHardTitleLabel};
    }
    OfferChestLayout ChestAndSoft() const {
        return {_chestAndSoftGroup,       _chestAndSoftImage,     _chestAndSoftLabel,
                _chestAndSoftLeagueLabel, _chestAndSoftNameLabel, _chestAndSoftTitleLabel};
    }
    Ref<Engine::SceneObject> _chestAndHardGroup, _chestAndSoftGroup;
    Ref<Engine::Image> _chestAndHardImage, _chestAndSoftImage;
    Ref<Engine::Label> _chestAndHardLabel, _chestAndHardLeagueLabel, _chestAndHardNameLabel, _chestAndHardTitleLabel;
    Ref<Engine::Label> _chestAndSoftLabel, _chestAndSoftLeagueLabel, _chestAndSoftNameLabel, _chestAndSoftTitleLabel;
    Ref<Engine::SceneObject> _characterGroup, _weaponGroup;
    Ref<Engine::Image> _characterImage, _weaponImage;
    Ref<Engine::Label> _characterNameLabel, _characterAmountLabel, _weaponNameLabel, _weaponAmountLabel;
    Ref<Engine::SceneObject> _rarityGroup;
    Ref<Engine::Label> _rarity;
    Ref<Engine::Image> _rarityBg;
    OfferCostLayout _cost;
    // Normal and free looks are separate objects for edge, cost background and background, so a
    // change of look has to switch both sides of each pair.
    Ref<Engine::SceneObject> _edgeNormal, _costBgNormal, _edgeFree, _costBgFree, _bgFree, _bgNormal;
    Ref<Engine::SceneObject> _soldOutGroup, _soldOutOverlay;
    /// A gift that was free reads as claimed, not sold out.
    Ref<Engine::Label> _soldOutText;
    Ref<LocalizationKey> _soldOutKey, _claimedKey;
    OfferProgressLayout _upgrade;
    Ref<LocalizationKey> _crateKey, _hardCurrencyKey, _softCurrencyKey, _maxedOutLabelKey;
};

/// The main offer, at the head of the store.
class PackSpecialOfferItem final : public Engine::Component, public OfferPurchase {
    ENGINE_COMPONENT(PackSpecialOfferItem)

public:
    void Setup(OfferPtr offer);
    const OfferPtr& OfferItem() const { return _offer; }
    void Click() override;
    void ShowChestInfo();
    void OnFrame() override { UpdateExpirationTime(); }

private:
    Engine::Component& Host() override { return *this; }
    // BuyPack is inherited from the purchase flow; this wraps it in a plain call that returns
    // without waiting for the purchase to end.
    void StartBuying() { StartRoutine(BuyPack()); }
    bool ShowsCantBuyAfterConfirm() const override { return true; }
    void Bought(DisplayType kind) override;
    void ChestArrived() override { StartRoutine(DisplayReward()); }
    Routine DisplayReward();
    void UpdateExpirationTime();
    void UpdateSoldOut();
    void SetupRatioTag();
    void ShowChest(const OfferChestLayout& layout, int amount, const Ref<LocalizationKey>& currencyKey);
    // Unlike the one-time row's version, this takes no name or amount label, as this row has a
    // single _amountLabel and no card name.
    void ShowCard(DisplayType kind, Ref<Engine::SceneObject> group, Ref<Engine::Image> image);

    Ref<Engine::SceneObject> _loadingGroup, _newTagGroup;
    Ref<Engine::Label> _offerTitle, _expirationTimeLabel;
    Ref<Engine::SceneObject> _chestGroup;
    Ref<Engine::Image> _chestImage;
    Ref<Engine::SceneObject> _discountTag;
    Ref<Engine::Label> _discountLabel;
    // Passes five values where the one-time row passes six: the chest title takes the fifth place
    // and the sixth member keeps its default. Code that uses a layout from this row must cope with
    // that last label being unset.
    OfferChestLayout ChestAndHard() const {
        return {_chestAndHardGroup, _chestAndHardImage, _chestAndHardLabel, _chestAndHardLeagueLabel,
                _chestAndHardChestTitle};
    }
    OfferChestLayout ChestAndSoft() const {
        return {_chestAndSoftGroup, _chestAndSoftImage, _chestAndSoftLabel, _chestAndSoftLeagueLabel,
                _chestAndSoftChestTitle};
    }
    Ref<Engine::SceneObject> _chestAndHardGroup, _chestAndSoftGroup;
    Ref<Engine::Image> _chestAndHardImage, _chestAndSoftImage;
    Ref<Engine::Label> _chestAndHardChestTitle, _chestAndHardLabel, _chestAndHardLeagueLabel;
    Ref<Engine::Label> _chestAndSoftChestTitle, _chestAndSoftLabel, _chestAndSoftLeagueLabel;
    Ref<Engine::SceneObject> _chestContentGroup, _characterGroup, _weaponGroup, _tierGroup;
    Ref<Engine::Image> _characterImage, _weaponImage;
    Ref<Engine::Label> _weaponTier;
    OfferCostLayout _cost;
    Ref<Engine::SceneObject> _soldOutGroup, _soldOutOverlay, _amountGroup;
    Ref<Engine::Label> _amountLabel;
    OfferProgressLayout _upgrade;
    Ref<LocalizationKey> _crateKey, _hardCurrencyKey, _softCurrencyKey;
};

/// One of the five secondary places: locked until the player's rank reaches it, then an offer that changes daily.
class PackSecondaryOfferItem final : public Engine::Component, public OfferPurchase {
    ENGINE_COMPONENT(PackSecondaryOfferItem)

public:
    void Setup(OfferPtr offer);
    const OfferPtr& OfferItem() const { return _offer; }
    void Click() override;
    // Public way in to the private highlight routine: callers get a plain call, and the routine
    // runs on this component.
    void DelayedUpdateUpgradeSliderHighlight() { StartRoutine(UpdateUpgradeSliderHighlight()); }

private:
    Engine::Component& Host() override { return *this; }
    // The inherited check comes first, and _offer is dereferenced only if it passes. A locked
    // place refuses the click even when the purchase flow would accept it.
    bool CanClick() const override { return OfferPurchase::CanClick() && !_offer->IsLocked(); }
    void Bought(DisplayType kind) override;
    void ChestArrived() override { StartRoutine(DisplayReward()); }
    Routine DisplayReward();
    Routine UpdateUpgradeSliderHighlight();
    void SetupCost();
    void UpdateSoldOut();
    // Needs just the kind, because the character, weapon and consumable groups share one name
    // label and one amount label.
    void ShowCard(DisplayType kind);
    void SetRarity(Rarity rarity);

    Ref<Engine::SceneObject> _loadingGroup, _lockedGroup;
    Ref<Engine::Label> _lockedRankLabel;
    Ref<LocalizationKey> _lockedRankNameKey;
    Ref<Engine::SceneObject> _softGroup, _chestGroup, _itemGroup;
    Ref<Engine::Label> _softTitleLabel, _softAmountLabel, _chestLeagueLabel, _chestNameLabel, _nameLabel, _amountLabel;
    Ref<Engine::Image> _chestImage;
    Ref<Engine::Image> _bgBig, _bgSmall, _rarityBorder, _levelInside, _levelOutline, _nameInside, _nameOutline, _glow;
    Ref<Engine::Label> _rarity, _level;
    Ref<Engine::Image> _rarityBg;
    Ref<Engine::SceneObject> _characterGroup, _weaponGroup, _consumablesGroup;
    Ref<Engine::Image> _characterImage, _weaponImage, _consumablesImage;
    // The price is held in separate fields rather than an OfferCostLayout, since this row has no
    // struck original price to show.
    Ref<Engine::SceneObject> _costGroup, _edgeNormal, _costBgNormal, _edgeFree, _costBgFree;
    Ref<Engine::SceneObject> _hardCurrencyRealCostIcon, _softCurrencyRealCostIcon;
    Ref<Engine::Label> _realCostLabel;
    Ref<Engine::SceneObject> _soldOutGroup, _soldOutOverlay, _edgeSoldOut, _bgFree, _bgNormal;
    OfferProgressLayout _upgrade;
    Ref<Engine::SceneObject> _upgradeHighlight;
};
