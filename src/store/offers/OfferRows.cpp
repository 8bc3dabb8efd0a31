/*
 * Fills three kinds of store row from an offer and adds to the purchase steps of OfferPurchase
 * what each row does its own way. In each, Setup clears what an earlier offer left, stores the new
 * one, draws price and contents by display type and lays the sold-out state over it. After an
 * order, Bought decides whether DisplayReward runs; that waits a frame and then opens the chest or
 * reveal screen, or lets currency icons fly. The one-time and secondary rows then call Setup
 * again, so that the claimed offer is drawn as sold out.
 */
#include "store/offers/OfferRows.h"

#include "app/App.h"
#include "core/utils/TextFormats.h"
#include "data/GameData.h"
#include "data/items/ChestDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Tweener.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/UIRewardAnimation.h"
#include "progression/chests/BoxInfoPopup.h"
#include "store/ui/StoreScreens.h"

using namespace Engine;
using DisplayType = OfferItem::OfferDisplayType;
using Purchasing::Currency;

// The cost and progress blocks have tables of their own, so a row can list a whole block as the
// single field _cost or _upgrade. PackSecondaryOfferItem lists its cost fields one by one, because
// it has no original price to show.
DESCRIBE(OfferCostLayout,
         FIELDS(costGroup, hardCurrencyRealCostIcon, softCurrencyRealCostIcon, realCostLabel, originalCostGroup,
                hardCurrencyOriginalCostIcon, softCurrencyOriginalCostIcon, originalCostLabel))
DESCRIBE(OfferProgressLayout, FIELDS(upgradeGroup, upgradeArrow, upgradeSliderLabel, upgradeSlider, sliderFillImage))

DESCRIBE(PackOneTimeOfferItem,
         FIELDS(_loadingGroup, _ratioTagGroup, _ratioLabel, _newTagGroup, _expirationTimeLabel, _hardGroup,
                _hardTitleLabel, _hardAmountLabel, _softGroup, _softTitleLabel, _softAmountLabel, _chestGroup,
                _chestAndHardGroup, _chestAndHardImage, _chestAndHardLabel, _chestAndHardLeagueLabel,
                _chestAndHardNameLabel, _chestAndHardTitleLabel, _chestAndSoftGroup, _chestAndSoftImage,
                _chestAndSoftLabel, _chestAndSoftLeagueLabel, _chestAndSoftNameLabel, _chestAndSoftTitleLabel,
                _characterGroup, _characterImage, _characterNameLabel, _characterAmountLabel, _weaponGroup,
                _weaponImage, _weaponNameLabel, _weaponAmountLabel),
         FIELDS(_rarityGroup, _rarity, _rarityBg, _cost, _edgeNormal, _costBgNormal, _edgeFree, _costBgFree,
                _soldOutGroup, _soldOutOverlay, _successFeedback, _bgFree, _bgNormal, _upgrade, _sliderFillColorNormal,
                _sliderFillColorUpgradable, _confirmPurchaseKey, _purchaseErrorTitle, _purchaseErrorContent, _endsInKey,
                _crateKey, _hardCurrencyKey, _softCurrencyKey, _maxedOutLabelKey),
         OPTIONAL(_soldOutText, _soldOutKey, _claimedKey),
         METHODS(Click, PlaySuccessGlowFeedback, PlaySuccessHardCurrency))

DESCRIBE(PackSpecialOfferItem,
         FIELDS(_loadingGroup, _offerTitle, _expirationTimeLabel, _newTagGroup, _chestGroup, _chestImage, _discountTag,
                _discountLabel, _chestAndHardGroup, _chestAndHardImage, _chestAndHardChestTitle, _chestAndHardLabel,
                _chestAndHardLeagueLabel, _chestAndSoftGroup, _chestAndSoftImage, _chestAndSoftChestTitle,
                _chestAndSoftLabel, _chestAndSoftLeagueLabel, _chestContentGroup, _characterGroup, _characterImage,
                _weaponGroup, _tierGroup, _weaponImage, _weaponTier, _cost, _soldOutGroup, _soldOutOverlay),
         FIELDS(_successFeedback, _amountGroup, _amountLabel, _crateKey, _hardCurrencyKey, _softCurrencyKey, _endsInKey,
                _confirmPurchaseKey, _purchaseErrorTitle, _purchaseErrorContent, _upgrade, _sliderFillColorNormal,
                _sliderFillColorUpgradable),
         METHODS(Click, ShowChestInfo, PlaySuccessGlowFeedback, PlaySuccessHardCurrency))

DESCRIBE(PackSecondaryOfferItem,
         FIELDS(_loadingGroup, _lockedGroup, _lockedRankLabel, _lockedRankNameKey, _softGroup, _softTitleLabel,
                _softAmountLabel, _chestGroup, _chestLeagueLabel, _chestNameLabel, _chestImage, _itemGroup, _nameLabel,
                _amountLabel, _bgBig, _bgSmall, _rarityBorder, _levelInside, _levelOutline, _nameInside, _nameOutline,
                _glow, _rarity, _rarityBg, _level),
         FIELDS(_characterGroup, _characterImage, _weaponGroup, _weaponImage, _consumablesGroup, _consumablesImage,
                _costGroup, _edgeNormal, _costBgNormal, _edgeFree, _costBgFree, _hardCurrencyRealCostIcon,
                _softCurrencyRealCostIcon, _realCostLabel, _soldOutGroup, _soldOutOverlay, _edgeSoldOut,
                _successFeedback, _bgFree, _bgNormal, _upgrade, _upgradeHighlight, _sliderFillColorNormal,
                _sliderFillColorUpgradable, _confirmPurchaseKey, _purchaseErrorTitle, _purchaseErrorContent),
         METHODS(Click, PlaySuccessGlowFeedback))

namespace {

constexpr int FlyingIcons = 5;
constexpr int HardFlyIn = 1, SoftFlyIn = 2;
// Taken off the slider's width to get the end point of the highlight's movement.
constexpr float HighlightInset = 20;

void HideAll(std::initializer_list<Ref<SceneObject>> objects) {
    for (const Ref<SceneObject>& object : objects) SetShown(object, false);
}

const GameData::RarityInfo& LookOf(Rarity rarity) {
    return Require(App::GetGameData().GetRarityInfo(rarity));
}

// Each part is put in capitals by itself: texts "Crate" and "Gems" would give "CRATE + GEMS".
std::string ChestAndCurrencyTitle(const Ref<LocalizationKey>& crate, const Ref<LocalizationKey>& currency) {
    return Text::ToUpper(crate->GetLocalized()) + " + " + Text::ToUpper(currency->GetLocalized());
}

} // namespace

void OfferCostLayout::Show(const OfferItem& offer) const {
    costGroup->SetActive(true);
    const Currency currency = offer.GetCurrencyTypeToBuy();
    // For any currency other than Hard or Soft, such as Iap or Free, both icons are off and the
    // price text stands alone.
    hardCurrencyRealCostIcon->SetActive(currency == Currency::Hard);
    softCurrencyRealCostIcon->SetActive(currency == Currency::Soft);
    realCostLabel->SetText(offer.GetFormattedPrice());
    const Currency original = offer.GetOriginalCurrencyTypeToBuy();
    // An offer without an original price has the currency Unknown, which hides the whole group.
    // The label is switched separately by its text, so an empty string is not shown even when the
    // currency is known.
    originalCostGroup->SetActive(original != Currency::Unknown);
    hardCurrencyOriginalCostIcon->SetActive(original == Currency::Hard);
    softCurrencyOriginalCostIcon->SetActive(original == Currency::Soft);
    const std::string text = offer.GetFormattedOriginalPrice();
    originalCostLabel->SetText(text);
    SetShown(originalCostLabel, !text.empty());
}

// ---- One-time offers ----

void PackOneTimeOfferItem::Setup(OfferPtr offer) {
    // A refilled row starts with no purchase running, whatever happened to the offer it showed
    // before.
    _buyInProgress = false;
    HideAll({_loadingGroup, _ratioTagGroup, _newTagGroup, _hardGroup, _softGroup, _chestGroup, _chestAndHardGroup,
             _chestAndSoftGroup, _characterGroup, _weaponGroup, _cost.costGroup, _cost.originalCostGroup, _soldOutGroup,
             _soldOutOverlay, _upgrade.upgradeGroup, _rarityGroup});
    // ShowCard turns both edges off for weapons and characters. They come back on here, or a row
    // that once showed a card would stay without them for its next offer.
    _edgeFree->SetActive(true);
    _edgeNormal->SetActive(true);

    _offer = std::move(offer);
    _loadingGroup->SetActive(!_offer);
    if (_offer && _offer->BuyInfo().valueRatio) {
        _ratioTagGroup->SetActive(true);
        _ratioLabel->SetText(_offer->GetFormattedValueRatio());
    }
    if (_offer) {
        _cost.Show(*_offer);
        const bool free = _offer->GetCurrencyTypeToBuy() == Currency::Free;
        // An unclaimed offer gets exactly one pair of backgrounds, free or normal. A claimed one
        // gets neither, whatever its price.
        for (const auto& shown : {_bgFree, _costBgFree}) shown->SetActive(free && !_offer->claimed);
        for (const auto& shown : {_bgNormal, _costBgNormal}) shown->SetActive(!free && !_offer->claimed);
    }
    // Called for a null offer too, as that is what empties the countdown of the offer before.
    UpdateExpirationTime();
    if (!_offer) return;

    // A kind without a case, for instance Consumable, shows its price and tags but no contents.
    switch (const DisplayType kind = _offer->GetOfferDisplayType()) {
    case DisplayType::ChestAndHard: ShowChest(ChestAndHard(), _offer->GetBaseHardAmount(), _hardCurrencyKey); break;
    case DisplayType::ChestAndSoft: ShowChest(ChestAndSoft(), _offer->GetBaseSoftAmount(), _softCurrencyKey); break;
    case DisplayType::Hard:
        _hardGroup->SetActive(true);
        _hardTitleLabel->SetText(Text::ToUpper(_hardCurrencyKey->GetLocalized()));
        _hardAmountLabel->SetText(Utils::FormatNumberSpace(_offer->GetBaseHardAmount()));
        break;
    case DisplayType::Soft:
        _softGroup->SetActive(true);
        _softTitleLabel->SetText(_softCurrencyKey->GetLocalized());
        _softAmountLabel->SetText(Utils::FormatNumberSpace(_offer->GetBaseSoftAmount()));
        break;
    case DisplayType::Weapon: ShowCard(kind, _weaponGroup, _weaponImage, _weaponNameLabel, _weaponAmountLabel); break;
    case DisplayType::Character:
        ShowCard(kind, _characterGroup, _characterImage, _characterNameLabel, _characterAmountLabel);
        break;
    default: break;
    }
    // Has to come after the contents: for a claimed card it turns off the progress block that
    // ShowCard has just turned on.
    UpdateSoldOut();
}

void PackOneTimeOfferItem::ShowChest(const OfferChestLayout& layout, int amount,
                                     const Ref<LocalizationKey>& currencyKey) {
    layout.Show(*_offer, amount);
    // OfferChestLayout::Show leaves titleLabel alone, so the row writes the combined heading
    // itself.
    SetText(layout.titleLabel, ChestAndCurrencyTitle(_crateKey, currencyKey));
}

void PackOneTimeOfferItem::ShowCard(DisplayType kind, Ref<SceneObject> group, Ref<Image> image, Ref<Label> name,
                                    Ref<Label> amount) {
    // Everything a card needs is turned on first and filled afterwards. The edges go off because
    // the card brings its own rarity look.
    group->SetActive(true);
    _upgrade.upgradeGroup->SetActive(true);
    _rarityGroup->SetActive(true);
    _edgeFree->SetActive(false);
    _edgeNormal->SetActive(false);
    const auto card = OfferCard::Of(*_offer, kind);
    if (!card) return;
    image->SetSprite(card->picture);
    name->SetText(Text::ToUpper(card->data->Title()));
    amount->SetText("x" + ToText(card->quantity));
    // Without the player's own item there is no ownership or level to show, so the rest is
    // skipped.
    if (!card->item) return;
    SetRarity(card->data->GetRarity());
    if (card->canUpgrade) {
        ShowProgress(*card, _upgrade.upgradeSliderLabel, _upgrade.upgradeSlider, _upgrade.sliderFillImage,
                     _upgrade.upgradeArrow);
    } else {
        // An item that cannot be upgraded gets a full bar with the maxed-out text, in the normal
        // colour and without the arrow, so that it does not look ready for an upgrade.
        _upgrade.upgradeSliderLabel->SetText(_maxedOutLabelKey->GetLocalized());
        _upgrade.upgradeSlider->SetValueSilently(1);
        _upgrade.sliderFillImage->SetColor(_sliderFillColorNormal);
        _upgrade.upgradeArrow->SetActive(false);
    }
    // The tag marks an item that the player has in the inventory data but does not own yet.
    _newTagGroup->SetActive(!card->owned);
}

void PackOneTimeOfferItem::SetRarity(Rarity rarity) {
    const GameData::RarityInfo& look = LookOf(rarity);
    _rarity->SetText(Text::ToUpper(look.localizationKey->GetLocalized()));
    _rarity->SetMaterial(look.material);
    _rarity->SetColor(look.colorTitle);
    _rarityBg->SetColor(look.colorTitleGlow);
}

void PackOneTimeOfferItem::UpdateSoldOut() {
    // Does nothing for an unclaimed offer, so it relies on Setup having hidden the group and the
    // overlay. The offer must not be null.
    if (!_offer->claimed) return;
    // All three fields are optional in the table above. If one is missing, the sold-out group
    // keeps the text it has.
    if (_soldOutText && _soldOutKey && _claimedKey)
        _soldOutText->SetText(
            (_offer->GetCurrencyTypeToBuy() == Currency::Free ? _claimedKey : _soldOutKey)->GetLocalized());
    _soldOutGroup->SetActive(true);
    _soldOutOverlay->SetActive(true);
    _upgrade.upgradeGroup->SetActive(false);
}

void PackOneTimeOfferItem::UpdateExpirationTime() {
    _expirationTimeLabel->SetText(Countdown());
}

void PackOneTimeOfferItem::Bought(DisplayType kind) {
    // The row is not refilled yet for these kinds, so it keeps its look until the reward has been
    // started.
    if (kind == DisplayType::Weapon || kind == DisplayType::Character || kind == DisplayType::Hard)
        return (void)StartRoutine(DisplayReward()); // which fills the row again
    // A chest's reveal fills it when the chest comes; any other kind shows sold out at once.
    if (kind != DisplayType::ChestAndHard && kind != DisplayType::ChestAndSoft) Setup(_offer);
}

Routine PackOneTimeOfferItem::DisplayReward() {
    // Gives BuyPack, which called Bought, the time to end and clear the purchase flag before
    // another screen is opened.
    co_await NextFrame{};
    if (!_offer) co_return;
    switch (_offer->GetOfferDisplayType()) {
    case DisplayType::ChestAndHard:
    case DisplayType::ChestAndSoft: OpenNextChest(); break;
    case DisplayType::Weapon:
    case DisplayType::Character: RevealRewards(); break;
    // Hard currency has no reveal screen; icons fly from this row instead.
    case DisplayType::Hard: UIRewardAnimation::Animate(HardFlyIn, FlyingIcons, Ref(&GetObject()), nullptr); break;
    default: break;
    }
    // By now BuyPack has marked the offer as claimed, so this second pass draws it as sold out.
    Setup(_offer);
}

// ---- The main offer ----

void PackSpecialOfferItem::Setup(OfferPtr offer) {
    _buyInProgress = false;
    HideAll({_loadingGroup, _newTagGroup, _chestGroup, _chestAndHardGroup, _chestAndSoftGroup, _characterGroup,
             _weaponGroup, _tierGroup, _chestContentGroup, _cost.costGroup, _soldOutGroup, _soldOutOverlay,
             _upgrade.upgradeGroup});
    // ShowChest hides this group, so it is turned on again for the kinds that write their quantity
    // or league into it.
    _amountGroup->SetActive(true);

    _offer = std::move(offer);
    _loadingGroup->SetActive(!_offer);
    if (_offer) _cost.Show(*_offer);
    // Must run before UpdateSoldOut, which hides the discount tag again on a claimed offer; the
    // other way round, a sold-out row would still advertise its discount.
    SetupRatioTag();
    UpdateExpirationTime();
    if (!_offer) return;
    UpdateSoldOut();

    // The kinds handled are a chest alone, a chest with currency, a weapon and a character. Others
    // leave the heading as it was.
    switch (const DisplayType kind = _offer->GetOfferDisplayType()) {
    case DisplayType::Chest:
        _chestGroup->SetActive(true);
        // The chest's league goes into the amount label, as a single chest has no quantity to
        // show. An offer without chests shows just the empty group.
        if (const auto& chests = _offer->OfferChests(); !chests.empty()) {
            const ChestDataItem& chest = *chests.front().chestItem;
            StoreScreens::ShowChestPicture(_chestImage, *chest.Data());
            _amountLabel->SetText(StoreScreens::LeagueTitle(chest.league));
            _amountGroup->SetActive(true);
            _offerTitle->SetText(Text::ToUpper(chest.Data()->Title()));
        }
        break;
    case DisplayType::ChestAndHard: ShowChest(ChestAndHard(), _offer->GetBaseHardAmount(), _hardCurrencyKey); break;
    case DisplayType::ChestAndSoft: ShowChest(ChestAndSoft(), _offer->GetBaseSoftAmount(), _softCurrencyKey); break;
    case DisplayType::Weapon: ShowCard(kind, _weaponGroup, _weaponImage); break;
    case DisplayType::Character: ShowCard(kind, _characterGroup, _characterImage); break;
    default: break;
    }
}

void PackSpecialOfferItem::ShowChest(const OfferChestLayout& layout, int amount,
                                     const Ref<LocalizationKey>& currencyKey) {
    layout.Show(*_offer, amount);
    _offerTitle->SetText(ChestAndCurrencyTitle(_crateKey, currencyKey));
    // The chest layout writes the currency amount into its own label, so the row's shared one
    // would only repeat it or show an old text.
    _amountGroup->SetActive(false);
}

void PackSpecialOfferItem::ShowCard(DisplayType kind, Ref<SceneObject> group, Ref<Image> image) {
    group->SetActive(true);
    // Only weapons have a tier, so the character card leaves this group hidden.
    if (kind == DisplayType::Weapon) _tierGroup->SetActive(true);
    const auto card = OfferCard::Of(*_offer, kind);
    // Stops when the reward has no such entry or its id is not in the catalogue; the group stays
    // on without new contents.
    if (!card) return;
    image->SetSprite(card->picture);
    _offerTitle->SetText(Text::ToUpper(card->data->Title()));
    _amountLabel->SetText("x" + ToText(card->quantity));
    if (!card->item) return;
    // The cast gives null for a character, which leaves the tier alone. Tiers are shown counted
    // from 1: a CurrentTier of 0 reads 1.
    if (const auto weapon = std::dynamic_pointer_cast<WeaponDataItem>(card->item))
        SetNumber(_weaponTier, weapon->CurrentTier() + 1);
    // Tag and progress block exclude each other: the tag needs an item that is not owned, the
    // block one that is.
    _newTagGroup->SetActive(!card->owned);
    // A maxed item has no next level to measure against, so its block would show another offer's numbers.
    _upgrade.upgradeGroup->SetActive(card->owned && card->canUpgrade);
    if (card->canUpgrade)
        ShowProgress(*card, _upgrade.upgradeSliderLabel, _upgrade.upgradeSlider, _upgrade.sliderFillImage,
                     _upgrade.upgradeArrow);
}

void PackSpecialOfferItem::SetupRatioTag() {
    // Setup does not hide the tag with the other groups, so it is turned off here before the
    // checks that may return early.
    _discountTag->SetActive(false);
    if (!_offer || !_offer->BuyInfo().valueRatio) return;
    _discountTag->SetActive(true);
    _discountLabel->SetText(_offer->GetFormattedValueRatio());
}

void PackSpecialOfferItem::UpdateSoldOut() {
    // Tests for null itself, unlike the same method of the one-time row.
    if (!_offer || !_offer->claimed) return;
    _soldOutGroup->SetActive(true);
    _soldOutOverlay->SetActive(true);
    _discountTag->SetActive(false);
}

void PackSpecialOfferItem::UpdateExpirationTime() {
    _expirationTimeLabel->SetText(Countdown());
}

// Replaces the shared Click to send a player who is short of currency straight to the popup for
// that currency. The flag is set later than in the base, so the shortage path can return without
// having to clear it.
void PackSpecialOfferItem::Click() {
    if (!CanClick()) return;
    const Currency currency = _offer->GetCurrencyTypeToBuy();
    // Real money skips both the balance test and the game's confirmation.
    if (currency == Currency::Iap) {
        _buyInProgress = true;
        return StartBuying();
    }
    const OrderError error = _offer->CanBuy();
    // With 80 gems against a price of 100, for example, it is the shortfall for that price that
    // the popup is given. Other errors do not stop here and go on to the confirmation.
    if (error == OrderError::NotEnoughCurrency && (currency == Currency::Hard || currency == Currency::Soft))
        return StoreScreens::ShowCurrencyPopup(currency, StoreScreens::Shortfall(currency, _offer->BuyInfo()));
    // From here on a dialog is open, so further presses must be refused until it is answered.
    _buyInProgress = true;
    // The callbacks get the shared base type. The cast back is sound because this row made them,
    // and it is needed because a derived class may reach the base's protected members only through
    // its own type.
    StoreScreens::Confirm(_offer->pack ? _offer->pack->Title() : std::string(), _confirmPurchaseKey, _offer->BuyInfo(),
                          Later([](OfferPurchase& row) { static_cast<PackSpecialOfferItem&>(row).StartBuying(); }),
                          Later([](OfferPurchase& row) { static_cast<PackSpecialOfferItem&>(row).ClearPurchase(); }));
}

void PackSpecialOfferItem::ShowChestInfo() {
    // The popup describes a single chest, the offer's first, so without one there is nothing to
    // open it for.
    if (!_offer || _offer->OfferChests().empty()) return;
    if (const auto popup = PopupManager::Instance()->ShowScreen<BoxInfoPopup>())
        popup->Set(_offer->OfferChests().front().chestItem, false, true);
}

void PackSpecialOfferItem::Bought(DisplayType kind) {
    // Starts the reveal for single cards only. DisplayReward can also open chests, but that branch
    // is not started from here.
    if (kind == DisplayType::Weapon || kind == DisplayType::Character) StartRoutine(DisplayReward());
}

Routine PackSpecialOfferItem::DisplayReward() {
    // Waits until BuyPack has finished. The offer is tested again afterwards, because the row may
    // have been given a null one in the meantime.
    co_await NextFrame{};
    if (!_offer) co_return;
    const DisplayType kind = _offer->GetOfferDisplayType();
    if (kind == DisplayType::Chest || kind == DisplayType::ChestAndHard || kind == DisplayType::ChestAndSoft)
        OpenNextChest();
    // Unlike the other two rows, this one does not call Setup after the reveal.
    if (kind == DisplayType::Weapon || kind == DisplayType::Character) RevealRewards();
}

// ---- Secondary offers ----

void PackSecondaryOfferItem::Setup(OfferPtr offer) {
    _buyInProgress = false;
    HideAll({_loadingGroup, _lockedGroup, _softGroup, _chestGroup, _characterGroup, _weaponGroup, _consumablesGroup,
             _costGroup, _soldOutGroup, _soldOutOverlay, _itemGroup});
    // ShowCard hides the edges, so they are restored before the next offer is drawn, whatever its
    // kind.
    _edgeFree->SetActive(true);
    _edgeNormal->SetActive(true);

    _offer = std::move(offer);
    if (!_offer) {
        // The progress block and the backgrounds keep their state here, as this path ends before
        // they are set.
        _loadingGroup->SetActive(true);
        return;
    }
    // A locked offer shows neither price nor contents, only the rank that opens it, and returns
    // before SetupCost.
    if (_offer->IsLocked()) {
        _lockedGroup->SetActive(true);
        _upgrade.upgradeGroup->SetActive(false);
        _bgNormal->SetActive(false);
        // Ranks are stored from 0 and shown from 1, so an unlock rank of 4 is written as 5.
        _lockedRankLabel->SetText(Text::ToUpper(_lockedRankNameKey->GetLocalized(ToText(_offer->GetUnlockRank() + 1))));
        return UpdateSoldOut();
    }

    SetupCost();
    // Off by default, so that chests and soft currency do not show the progress of an earlier
    // card; ShowCard turns it on again.
    _upgrade.upgradeGroup->SetActive(false);
    switch (const DisplayType kind = _offer->GetOfferDisplayType()) {
    case DisplayType::Chest:
        _chestGroup->SetActive(true);
        // Both the list and the item inside its first entry are tested; if either is missing, the
        // group shows without new picture or texts.
        if (const auto& chests = _offer->OfferChests(); !chests.empty() && chests.front().chestItem) {
            const ChestDataItem& chest = *chests.front().chestItem;
            StoreScreens::ShowChestPicture(_chestImage, *chest.Data());
            _chestLeagueLabel->SetText(StoreScreens::LeagueTitle(chest.league));
            _chestNameLabel->SetText(Text::ToUpper(chest.Data()->Title()));
        }
        break;
    case DisplayType::Weapon:
    case DisplayType::Character:
    case DisplayType::Consumable: ShowCard(kind); break;
    case DisplayType::Soft:
        _softGroup->SetActive(true);
        _softTitleLabel->SetText(_offer->pack ? Text::ToUpper(_offer->pack->Title()) : std::string());
        SetNumber(_softAmountLabel, _offer->GetBaseSoftAmount());
        break;
    default: break;
    }
    UpdateSoldOut();
}

void PackSecondaryOfferItem::ShowCard(DisplayType kind) {
    _itemGroup->SetActive(true);
    // Any kind that is neither weapon nor character is drawn as a consumable, so callers must pass
    // one of the three. The same order of tests picks the image below, which keeps group and
    // picture together.
    const Ref<SceneObject> group = kind == DisplayType::Weapon      ? _weaponGroup
                                   : kind == DisplayType::Character ? _characterGroup
                                                                    : _consumablesGroup;
    const Ref<Image> image = kind == DisplayType::Weapon      ? _weaponImage
                             : kind == DisplayType::Character ? _characterImage
                                                              : _consumablesImage;
    group->SetActive(true);
    _upgrade.upgradeGroup->SetActive(true);
    // The rarity border painted by SetRarity takes the place of these edges.
    HideAll({_edgeFree, _edgeNormal, _edgeSoldOut});
    const auto card = OfferCard::Of(*_offer, kind);
    if (!card) return;
    image->SetSprite(card->picture);
    _nameLabel->SetText(Text::ToUpper(card->data->Title()));
    _amountLabel->SetText("x" + ToText(card->quantity));
    // Level, rarity and progress all depend on the player's own item, so a card without one ends
    // with name, picture and quantity.
    if (!card->item) return;
    SetRarity(card->data->GetRarity());
    // Levels count from 0 in the card, so level 2 is shown as 3.
    SetNumber(_level, card->level + 1);
    // Unlike the one-time row, which shows a full bar, this one hides the block for an item that
    // cannot be upgraded.
    if (!card->canUpgrade) return _upgrade.upgradeGroup->SetActive(false);
    ShowProgress(*card, _upgrade.upgradeSliderLabel, _upgrade.upgradeSlider, _upgrade.sliderFillImage,
                 _upgrade.upgradeArrow);
    // Uses the same test as the arrow in ShowProgress, so both come on together: 20 cards of 20
    // light them, 19 do not.
    _upgradeHighlight->SetActive(card->cards >= card->cardsNeeded);
}

void PackSecondaryOfferItem::SetRarity(Rarity rarity) {
    const GameData::RarityInfo& look = LookOf(rarity);
    // A null material means that only the colour changes and the image keeps the material it has.
    const auto paint = [](const Ref<Image>& image, Color color, const Ref<Material>& material) {
        image->SetColor(color);
        if (material) image->SetMaterial(material);
    };
    paint(_rarityBorder, look.color, look.material);
    paint(_nameInside, look.colorTagInside, look.material);
    paint(_levelInside, look.colorTagInside, look.material);
    paint(_nameOutline, look.colorTagOutline, look.material);
    paint(_levelOutline, look.colorTagOutline, look.material);
    paint(_glow, look.colorGlow, nullptr);
    _rarity->SetText(Text::ToUpper(look.localizationKey->GetLocalized()));
    // The text is forced to full opacity, whatever alpha the rarity's colour carries for the
    // border.
    _rarity->SetColor(look.color.WithAlpha(1));
    _rarity->SetMaterial(look.material);
    // Takes the new tint but keeps the background's present alpha: at 0.4 it stays at 0.4 for any
    // rarity.
    paint(_rarityBg, look.colorTagOutline.WithAlpha(_rarityBg->GetColor().a), nullptr);
    paint(_bgBig, look.colorBg, nullptr);
    paint(_bgSmall, look.colorBgInside, look.material);
}

void PackSecondaryOfferItem::SetupCost() {
    _costGroup->SetActive(true);
    const Currency currency = _offer->GetCurrencyTypeToBuy();
    // Iap and Free match neither test, so their price text stands without an icon.
    _hardCurrencyRealCostIcon->SetActive(currency == Currency::Hard);
    _softCurrencyRealCostIcon->SetActive(currency == Currency::Soft);
    _realCostLabel->SetText(_offer->GetFormattedPrice());
    const bool free = currency == Currency::Free;
    // Claimed offers lose both pairs. Setup skips this method for locked offers and turns off
    // _bgNormal itself.
    for (const auto& shown : {_bgFree, _costBgFree}) shown->SetActive(free && !_offer->claimed);
    for (const auto& shown : {_bgNormal, _costBgNormal}) shown->SetActive(!free && !_offer->claimed);
}

void PackSecondaryOfferItem::UpdateSoldOut() {
    if (!_offer || !_offer->claimed) return;
    _soldOutGroup->SetActive(true);
    _soldOutOverlay->SetActive(true);
    // Only a card fills the progress block; shown for anything else, it would hold another offer's numbers.
    const DisplayType kind = _offer->GetOfferDisplayType();
    const bool card = kind == DisplayType::Weapon || kind == DisplayType::Character || kind == DisplayType::Consumable;
    _upgrade.upgradeGroup->SetActive(card);
}

void PackSecondaryOfferItem::Click() {
    if (!CanClick()) return;
    // Set before the branches, so each of them has to clear it: ProcceedBuy on a failed check, the
    // popups on cancel, BuyPack at its end.
    _buyInProgress = true;
    const Currency currency = _offer->GetCurrencyTypeToBuy();
    // Free offers join real-money ones in going to the order without the game's confirmation,
    // since there is no in-game currency to spend.
    if (currency == Currency::Iap || currency == Currency::Free)
        return ProcceedBuy(currency, DisplayType::Unknown, false);
    const DisplayType kind = _offer->GetOfferDisplayType();
    // Everything but a chest gets the ordinary confirmation; a chest is confirmed in the popup
    // that also shows what it may hold.
    if (kind != DisplayType::Chest) return ProcceedBuy(currency, kind, true);
    const auto popup = PopupManager::Instance()->ShowScreen<BoxInfoPopup>();
    if (!popup || _offer->OfferChests().empty()) return ProcceedBuy(currency, kind, true);
    // This popup is already the confirmation, so the purchase goes on with confirm set to false
    // and the player is not asked twice. Cancelling only releases the flag. Later guards both
    // callbacks in case the row is gone by then.
    popup->Set(_offer->OfferChests().front().chestItem, Later([currency](OfferPurchase& row) {
                   static_cast<PackSecondaryOfferItem&>(row).ProcceedBuy(currency, DisplayType::Chest, false);
               }),
               Later([](OfferPurchase& row) { static_cast<PackSecondaryOfferItem&>(row).ClearPurchase(); }), *_offer);
}

void PackSecondaryOfferItem::Bought(DisplayType kind) {
    // A chest is left out here and starts nothing from this method.
    if (kind == DisplayType::Weapon || kind == DisplayType::Character || kind == DisplayType::Soft ||
        kind == DisplayType::Consumable)
        StartRoutine(DisplayReward());
}

Routine PackSecondaryOfferItem::DisplayReward() {
    // Lets BuyPack end first, so that its cleanup does not fall after the refill below.
    co_await NextFrame{};
    if (!_offer) co_return;
    switch (_offer->GetOfferDisplayType()) {
    case DisplayType::Chest: OpenNextChest(); break;
    case DisplayType::Weapon:
    case DisplayType::Character:
    case DisplayType::Consumable: RevealRewards(); break;
    // Soft currency has no reveal screen, so icons fly from the row and the refill follows at
    // once.
    case DisplayType::Soft: UIRewardAnimation::Animate(SoftFlyIn, FlyingIcons, Ref(&GetObject()), nullptr); break;
    default: break;
    }
    // Draws the offer again now that it is claimed, with the sold-out group and without its price
    // backgrounds.
    Setup(_offer);
}

Routine PackSecondaryOfferItem::UpdateUpgradeSliderHighlight() {
    // Only a visible highlight is adjusted, so the method has no effect on a row whose card lacks
    // the cards for an upgrade.
    if (_upgradeHighlight->ActiveInHierarchy() && _upgrade.upgradeSlider) {
        if (const Ref<TweenPosition> tween = _upgradeHighlight->GetComponent<TweenPosition>()) {
            // The end point follows the slider's actual size: a bar 300 wide moves the highlight
            // to 280. Height and depth of the target stay as they were.
            const float width = _upgrade.upgradeSlider->GetComponent<LayoutRect>()->Size().x;
            tween->to = Vector3(width - HighlightInset, tween->to.y, tween->to.z);
        }
    }
    co_await NextFrame{};
}
