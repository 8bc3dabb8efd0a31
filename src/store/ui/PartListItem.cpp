/*
 * Shows one weapon part with its level, price and card count, and reports taps and purchases
 * through events without changing the weapon itself. Setup works out whether the part can be
 * bought and stores that in _canBuyItem, from which Selected later picks the frame and the arrow.
 * After the weapon's level or cards change, Setup must run again to bring the row up to date.
 */
#include "store/ui/PartListItem.h"

#include "app/App.h"
#include "core/TutorialSteps.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Slider.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(PartListItem,
         FIELDS(_slider, _name, _muzzleKey, _ammoKey, _magazineKey, _scopeKey, _bodyKey, _stockKey, _gripKey,
                _muzzleThumb, _ammoThumb, _magazineThumb, _scopeThumb, _bodyThumb, _stockThumb, _gripThumb, _thumb,
                _level, _levelKey, _maxLevelKey, _maxedPriceKey, _price, _cardAmount),
         FIELDS(_sliderFillDefaultColor, _sliderFillUpgradableColor, white, black, _graphicsToWhiteOrBlack,
                _frameDefault, _frameUpgradable, _frameDefaultSelected, _frameUpgradableSelected, _sliderFill,
                _tutorialHand, _arrowUpgradeable),
         METHODS(Click, Buy))

bool PartListItem::IsRestricted() const {
    // Without an app or a user there is no tutorial to ask about, so nothing is restricted.
    if (!App::Instance() || !App::PrivateUser()) return false;
    return App::PrivateUser()->Tutorial().tutorialStepper.Started(Constants::TutorialSteps::MenuUpgradeWeapon) &&
           _current != Part::muzzle;
}

void PartListItem::Setup(std::shared_ptr<WeaponDataItem> weapon, Part part) {
    _canBuyItem = false;
    _current = part;
    _weapon = std::move(weapon);

    // The entries must follow the order of the Part values from muzzle to grip, since the part's
    // distance from muzzle is the index.
    const std::pair<Ref<LocalizationKey>, Ref<Sprite>> looks[] = {
        {_muzzleKey, _muzzleThumb}, {_ammoKey, _ammoThumb},   {_magazineKey, _magazineThumb}, {_scopeKey, _scopeThumb},
        {_bodyKey, _bodyThumb},     {_stockKey, _stockThumb}, {_gripKey, _gripThumb}};
    // A part outside this range would index past the table; its name and picture are left as they
    // are.
    if (part >= Part::muzzle && part <= Part::grip) {
        const auto& [name, thumb] = looks[static_cast<int>(part) - static_cast<int>(Part::muzzle)];
        _name->SetText(name->GetLocalized());
        _thumb->SetSprite(thumb);
    }

    const int level = _weapon->GetCurrentLevel(part);
    const int owned = _weapon->Amount();
    if (_weapon->CanUpgrade(part)) {
        _nextLevel = _weapon->GetNextUpgrade(part);
        const int needed = _nextLevel ? _nextLevel->buyInfo.ItemCurrency().Value() : 0;
        SetNumber(_price, _nextLevel ? _nextLevel->buyInfo.SoftCurrency().Value() : 0);
        _cardAmount->SetText(ToText(owned) + "/" + ToText(needed));
        // Three cards of four needed fill the bar to 0.75. A need of zero shows a full bar and
        // avoids a division by zero; a surplus gives a value above 1.
        _slider->SetValueSilently(needed > 0 ? static_cast<float>(owned) / static_cast<float>(needed) : 1.0f);
        // Cards alone decide this. The coin price is displayed but not compared with what the
        // player holds.
        const bool upgradable = !IsRestricted() && owned >= needed;
        _sliderFill->SetColor(upgradable ? _sliderFillUpgradableColor : _sliderFillDefaultColor);
        Paint(upgradable);
        _canBuyItem = upgradable;
        _arrowUpgradeable->SetActive(upgradable);
        // Levels count from zero in the data and from one on the label, so level 0 reads as 1.
        _level->SetText(_levelKey->GetLocalized(level + 1));
    } else {
        _nextLevel = nullptr;
        Paint(false);
        _price->SetText(_maxedPriceKey->GetLocalized());
        SetNumber(_cardAmount, owned);
        _level->SetText(_maxLevelKey->GetLocalized());
        _slider->SetValueSilently(0);
        _arrowUpgradeable->SetActive(false);
    }
    // Comes last because it reads _canBuyItem, which is final only now. It also means that a row
    // set up again loses its selection.
    Selected(false);
    ActivateTutorialHand(false);
}

void PartListItem::Paint(bool upgradable) {
    for (const Ref<Graphic>& graphic : _graphicsToWhiteOrBlack) graphic->SetColor(upgradable ? black : white);
}

// Exactly one of the four frames is active afterwards. The arrow shows only on an upgradable row
// that is not selected.
void PartListItem::Selected(bool selected) {
    if (selected) {
        _frameUpgradable->SetActive(false);
        _frameDefault->SetActive(false);
        _frameUpgradableSelected->SetActive(_canBuyItem);
        _frameDefaultSelected->SetActive(!_canBuyItem);
        _arrowUpgradeable->SetActive(false);
        return;
    }
    _frameUpgradable->SetActive(_canBuyItem);
    _frameDefault->SetActive(!_canBuyItem);
    _frameUpgradableSelected->SetActive(false);
    _frameDefaultSelected->SetActive(false);
    _arrowUpgradeable->SetActive(_canBuyItem);
}

void PartListItem::ActivateTutorialHand(bool active) {
    _tutorialHand->SetActive(active);
}

void PartListItem::Click() {
    if (EventItemSelected.HasHandlers()) EventItemSelected.Raise(*this);
}

// Handlers receive the level found by the last Setup, which is null for a part that cannot be
// upgraded further.
void PartListItem::Buy() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonUpgrade();
    EventBuyItem.Raise(_nextLevel);
}
