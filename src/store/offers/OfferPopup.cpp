/*
 * Fills one popup from an offer and, once the purchase logic inherited from OfferPurchase
 * succeeds, closes it and leads on to the reveal. Setup hides the groups of the different layouts,
 * then turns on the price, the ratio tag, the countdown and the layout that fits the offer's
 * display type. The frame update renews the countdown and closes the popup when a non-recurring
 * offer runs out. Buying starts in the base's Click and comes back through Bought, which closes at
 * once or runs DisplayReward. All these steps read the shared _offer, which is null while the
 * popup shows its loading state.
 */
#include "store/offers/OfferPopup.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/utils/TextFormats.h"
#include "data/GameData.h"
#include "data/items/ChestDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/StorePackData.h"
#include "data/user/PrivateProfile.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/chests/BoxInfoPopup.h"
#include "store/ui/StoreScreens.h"
#include "ui/inventory/InventoryStateParameters.h"

using namespace Engine;
using DisplayType = OfferItem::OfferDisplayType;

DESCRIBE(OfferPopup,
         FIELDS(_offerTitleGroup, _offerTitle, _expirationTimeLabel, _loadingGroup, _ratioTagGroup, _ratioLabel,
                _chestAndHardGroup, _chestAndHardImage, _chestAndHardLabel, _chestAndHardLeagueLabel,
                _chestAndHardNameLabel, _chestAndSoftGroup, _chestAndSoftImage, _chestAndSoftLabel,
                _chestAndSoftLeagueLabel, _chestAndSoftNameLabel, _hardGroup, _softGroup, _chestContentGroup,
                _characterGroup, _characterImage, _weaponGroup, _weaponSlot, _weaponTierGroup, _weaponTierLabel),
         FIELDS(_costGroup, _hardCurrencyRealCostIcon, _realCostLabel, _originalCostGroup, _originalCostLabel,
                _rewardContainer, _nameLabel, _amountLabel, _hardAmountGroup, _hardAmountLabel, _softAmountGroup,
                _softAmountLabel, _rarity, _rarityBg, _successFeedback, _endsInKey, _defaultTitle, _confirmPurchaseKey,
                _purchaseErrorTitle, _purchaseErrorContent),
         METHODS(Click, Close, ShowChestInfo, GoToNewWeapon, PlaySuccessGlowFeedback, PlaySuccessHardCurrency))

namespace {

constexpr int PreviewLayer = 22;
constexpr float PreviewScale = 5;
// Goes in front of a card's quantity, so 3 copies read as this sign followed by 3.
const std::string Times = "\u00d7";

} // namespace

// May be called again on the same popup: the groups an earlier offer turned on are hidden first,
// because the steps below mostly turn on just what they need. With a null offer the loading group
// is shown and nothing of an offer is filled in.
void OfferPopup::Setup(OfferPtr offer) {
    _buyInProgress = false;
    for (const Ref<SceneObject> hidden :
         {_loadingGroup, _offerTitleGroup, _ratioTagGroup, _hardGroup, _chestAndHardGroup, _chestAndSoftGroup,
          _characterGroup, _weaponGroup, _softGroup, _chestContentGroup, _costGroup, _rewardContainer,
          _weaponTierGroup})
        hidden->SetActive(false);
    SetShown(_rarityBg, false);

    _offer = std::move(offer);
    _loadingGroup->SetActive(!_offer);
    // These three come before the null check because each tests _offer itself, and the countdown
    // has to be emptied even when there is no offer.
    SetupCost();
    SetupRatioTag();
    UpdateExpirationTime();
    if (!_offer) return;

    _offerTitleGroup->SetActive(true);
    const std::string title = _offer->pack ? _offer->pack->Title() : std::string();
    // An offer without a pack and a pack with an empty title both end up with the default heading.
    _offerTitle->SetText(title.empty() ? _defaultTitle->GetLocalized() : title);

    // Kinds without a case, Chest and Consumable among them, keep the heading, price and tag but
    // get no contents.
    switch (_offer->GetOfferDisplayType()) {
    case DisplayType::ChestAndHard: return ShowChest(ChestAndHard(), _offer->GetBaseHardAmount());
    case DisplayType::ChestAndSoft: return ShowChest(ChestAndSoft(), _offer->GetBaseSoftAmount());
    case DisplayType::Weapon: return ShowWeapon();
    case DisplayType::Character: return ShowCharacter();
    case DisplayType::Hard:
        _hardGroup->SetActive(true);
        return SetHardReward(Utils::FormatNumberSpace(_offer->GetBaseHardAmount()));
    case DisplayType::Soft:
        _softGroup->SetActive(true);
        return SetSoftReward(Utils::FormatNumberSpace(_offer->GetBaseSoftAmount()));
    default: return;
    }
}

// _rewardContainer stays hidden for these offers, because the chest layout has its own label for
// the amount.
void OfferPopup::ShowChest(const OfferChestLayout& layout, int amount) {
    layout.Show(*_offer, amount);
    _nameLabel->GetObject().SetActive(false);
}

void OfferPopup::ShowWeapon() {
    _weaponGroup->SetActive(true);
    _weaponTierGroup->SetActive(false);
    SetShown(_rarityBg, true);
    const auto card = OfferCard::Of(*_offer, DisplayType::Weapon);
    if (!card) return;
    // The slot still holds the model from an earlier Setup, so it is emptied first; otherwise the
    // old and the new weapon would stand in the same place.
    ClearWeaponPreview();
    if (const Ref<SceneObject> preview = card->data->StorePreviewTemplate()) {
        // At the slot itself: a position given to the copy would be a place in the world.
        const Ref<SceneObject> copy = Instantiate(preview, Placement{.parent = _weaponSlot, .active = true});
        copy->SetLocalPose(Vector3::Zero, Quaternion::Identity);
        copy->SetLocalScale(Vector3::One * PreviewScale);
        copy->SetLayerRecursively(PreviewLayer);
    }
    SetCardReward(Times + ToText(card->quantity), Text::ToUpper(card->data->Title()), card->data->GetRarity());
    if (const auto weapon = std::dynamic_pointer_cast<WeaponDataItem>(card->item))
        SetNumber(_weaponTierLabel, weapon->InitialTier() + 1);
}

void OfferPopup::ShowCharacter() {
    _characterGroup->SetActive(true);
    SetShown(_rarityBg, true);
    const auto card = OfferCard::Of(*_offer, DisplayType::Character);
    if (!card) return;
    _characterImage->SetSprite(card->picture);
    SetCardReward(Times + ToText(card->quantity), Text::ToUpper(card->data->Title()), card->data->GetRarity());
}

// The container has three forms: hard amount, soft amount, and card with name and quantity. Each
// of the three setters turns the other forms off as well as its own on, so they can follow one
// another in any order.
void OfferPopup::SetHardReward(const std::string& text) {
    _rewardContainer->SetActive(true);
    SetShown(_nameLabel, false);
    SetShown(_amountLabel, false);
    _hardAmountGroup->SetActive(true);
    _softAmountGroup->SetActive(false);
    _hardAmountLabel->SetText(text);
}

void OfferPopup::SetSoftReward(const std::string& text) {
    _rewardContainer->SetActive(true);
    SetShown(_nameLabel, false);
    SetShown(_amountLabel, false);
    _softAmountGroup->SetActive(true);
    _hardAmountGroup->SetActive(false);
    _softAmountLabel->SetText(text);
}

// Colours _rarityBg but does not show it: ShowWeapon and ShowCharacter turn it on before they come
// here.
void OfferPopup::SetCardReward(const std::string& amount, const std::string& name, Rarity rarity) {
    _rewardContainer->SetActive(true);
    SetShown(_nameLabel, true);
    SetShown(_amountLabel, true);
    _hardAmountGroup->SetActive(false);
    _softAmountGroup->SetActive(false);
    _amountLabel->SetText(amount);
    _nameLabel->SetText(name);
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(rarity));
    _rarity->SetText(Text::ToUpper(look.localizationKey->GetLocalized()));
    _rarity->SetMaterial(look.material);
    _rarity->SetColor(look.colorTitle);
    _rarityBg->SetColor(look.colorTitleGlow);
}

void OfferPopup::ClearWeaponPreview() {
    _weaponSlot->DestroyChildren();
}

void OfferPopup::SetWeaponLayer(Ref<SceneObject> object) {
    for (const Ref<SceneObject>& child : object->Children()) child->SetLayer(PreviewLayer);
}

void OfferPopup::SetupCost() {
    if (!_offer) return;
    _costGroup->SetActive(true);
    // The group follows the original currency while the label follows the text, so an offer with a
    // known original currency but an empty price string shows the group without the label.
    _originalCostGroup->SetActive(_offer->GetOriginalCurrencyTypeToBuy() != Currency::Unknown);
    const std::string original = _offer->GetFormattedOriginalPrice();
    _originalCostLabel->SetText(original);
    SetShown(_originalCostLabel, !original.empty());
    _hardCurrencyRealCostIcon->SetActive(_offer->GetCurrencyTypeToBuy() == Currency::Hard);
    _realCostLabel->SetText(_offer->GetFormattedPrice());
}

void OfferPopup::SetupRatioTag() {
    // Only ever turns the tag on. An offer without a ratio relies on Setup having hidden it
    // beforehand.
    if (!_offer || !_offer->BuyInfo().valueRatio) return;
    _ratioTagGroup->SetActive(true);
    _ratioLabel->SetText(_offer->GetFormattedValueRatio());
}

void OfferPopup::UpdateExpirationTime() {
    // A recurring offer shows no countdown here, and by returning early it is not closed on expiry
    // either.
    if (!_offer || IsRecurring()) return _expirationTimeLabel->SetText("");
    _expirationTimeLabel->SetText(Countdown());
    // Back takes no popup as its argument, so Close may run only while this popup is active and
    // not already leaving. Without these checks an expired offer would go back again on each
    // following frame.
    if (_offer->IsExpired() && GetObject().ActiveInHierarchy() && !Dismissing()) Close();
}

void OfferPopup::Bought(DisplayType kind) {
    // These four kinds have something to reveal on another screen. For the others, such as a plain
    // Hard or Soft offer, closing the popup is all that is left to do.
    if (kind == DisplayType::ChestAndHard || kind == DisplayType::Weapon || kind == DisplayType::Character ||
        kind == DisplayType::ChestAndSoft)
        StartRoutine(DisplayReward());
    else
        Close();
}

Routine OfferPopup::DisplayReward() {
    // Bought is called from inside BuyPack. By the next frame that routine has reached its end and
    // cleared _buyInProgress, so the popup closes with no purchase still running.
    co_await NextFrame{};
    if (!_offer) co_return;
    // Held locally so that the kind can still be read after Close, whatever closing does to
    // _offer.
    const OfferPtr offer = _offer;
    Close();
    const DisplayType kind = offer->GetOfferDisplayType();
    if (kind == DisplayType::ChestAndHard || kind == DisplayType::ChestAndSoft) OpenNextChest();
    if (kind == DisplayType::Weapon || kind == DisplayType::Character) RevealRewards();
}

void OfferPopup::Close() {
    PopupManager::Instance()->Back();
}

void OfferPopup::ShowChestInfo() {
    if (!_offer || _offer->OfferChests().empty()) return;
    if (const auto popup = PopupManager::Instance()->ShowScreen<BoxInfoPopup>())
        popup->Set(_offer->OfferChests().front().chestItem, false, true);
}

void OfferPopup::GoToNewWeapon() {
    const auto card = _offer ? OfferCard::Of(*_offer, DisplayType::Weapon) : std::nullopt;
    // The card's item comes from the player's inventory, so a weapon that is only in the catalogue
    // gives null here and the popup stays open.
    const auto weapon = card ? std::dynamic_pointer_cast<WeaponDataItem>(card->item) : nullptr;
    if (!weapon) return;
    Close();
    App::GetAppStateManager()->GoToState(Constants::AppState::Weapons,
                                         std::make_shared<NewWeaponStateParameter>(weapon));
}
