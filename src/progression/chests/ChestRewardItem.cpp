/*
 * Fills the card that reveals one chest reward and the smaller element that lists it in the
 * closing report. Setting up a card picks the icon, texts and rarity colors and stores a start,
 * end and maximum count; a separate call then animates the count from those stored values, so
 * setup has to come first. The amounts read from the user must already include the reward, since
 * the starting count is found by subtracting it. While the count runs, a second routine bounces
 * the progress bar beside it.
 */
#include "progression/chests/ChestRewardItem.h"

#include "app/App.h"
#include "core/utils/TextFormats.h"
#include "data/GameData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/BuyableInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Math.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/UiKit.h"
#include "progression/chests/ChestProps.h"

using namespace Engine;

DESCRIBE(ChestRewardProgressBar, FIELDS(_animator), METHODS(OnAnimationStarted), PROPERTIES(BounceTimes))
DESCRIBE(ChestRewardItem,
         FIELDS(_description, _progressBar, _upgradeArrow, _upgradeAvailable, _maxedOut, _softProgressIcon,
                _hardProgressIcon, _newTag, _newHighlight, _outline, _progressSlider, _progressLabel, _rewardTitle,
                _rewardCount, _currencyRewardCount, _consumableIcon, _softIcon, _hardIcon, _weaponIcon, _charIcon),
         FIELDS(_rewardProgressBar, _rarityBorder, _bgBig, _bgSmall, _levelInside, _levelOutline, _nameInside,
                _nameOutline, _categoryIcon, _rarityGlows, _categoryTitle, _level, _title, _rarity, _rarityBg, _glow,
                _itemCount, _currencyCount, audioPlayer, _introNew, _introOld),
         OPTIONAL(_characterInfoPanel), PROPERTIES(FromValue, ToValue, MaxValue))
DESCRIBE(CrateReportElement,
         FIELDS(_quantity, _softQuantity, _consumableIcon, _softIcon, _hardIcon, _charIcon, _weaponIcon, _newTag,
                _quantityGroup, _itemGroup, _animator, _rarityBorder, _bgBig, _bgSmall, _levelInside, _levelOutline,
                _nameInside, _nameOutline, _level, _title, _glow))

namespace {

constexpr int MaxBounces = 5;

// Seconds the count runs, and seconds the bar waits before its first bounce.
struct Pace {
    float duration, pause;
};

/// Short counts run faster, and bounce after a longer pause.
Pace PaceFor(int difference, float duration) {
    switch (difference) {
    case 1: return {0.5f, 0.45f};
    case 2: return {0.7f, 0.3f};
    case 3: return {0.8f, 0.3f};
    case 4: return {duration, 0.2f};
    // Covers differences of 5 and more, and also zero or less, where no bounce is started at all.
    default: return {duration, 0};
    }
}

const GameData::RarityInfo& LookOf(Rarity rarity) {
    return Require(App::GetGameData().GetRarityInfo(rarity));
}

// Without a material the image keeps the one it has, so a rarity that defines none changes only
// the color.
void Tint(const Ref<Image>& image, Color color, const Ref<Material>& material = nullptr) {
    if (!image) return;
    image->SetColor(color);
    if (material) image->SetMaterial(material);
}

/// Keeps the image's own alpha.
void TintOpaque(const Ref<Image>& image, Color color) {
    if (image) image->SetColor({color.r, color.g, color.b, image->GetColor().a});
}

} // namespace

// ---- The bounce ----

void ChestRewardProgressBar::StartAnimation(float delay, int bounceTimes, Ref<CrateRewardsAudioPlayer> audioPlayer) {
    if (bounceTimes <= 0) return;
    // Cleared before the routine starts, or the tally of an earlier run would end the new loop too
    // soon.
    _bounceTimes = 0;
    _totalBounceTimes = bounceTimes;
    StartRoutine(Bounce(delay, audioPlayer));
}

Routine ChestRewardProgressBar::Bounce(float delay, Ref<CrateRewardsAudioPlayer> audioPlayer) {
    co_await Seconds{delay};
    if (_animator) {
        _animator->SetStyle(TweenStyle::PingPong);
        _animator->Replay();
    }
    float lastFactor = 0;
    while (_bounceTimes < _totalBounceTimes) {
        if (audioPlayer) audioPlayer->CounterSingle();
        co_await NextFrame{};
        // A ping-pong tween comes back to its start once for each bounce.
        const float factor = _animator ? _animator->Factor() : 1;
        // Counts a bounce when the tween passes its midpoint on the way back: 0.6 then 0.4 counts,
        // while 0.4 then 0.2 does not, as the last factor was already below half. Without an
        // animator each frame counts as a bounce, so the loop does not wait for a tween that is
        // not there.
        if (!_animator || (lastFactor > 0.5f && factor <= 0.5f && !_animator->IsForward())) OnAnimationStarted();
        lastFactor = factor;
    }
    if (_animator) {
        // Leaves ping-pong mode and rewinds, so the bar does not keep swinging or rest at a
        // half-grown pose.
        _animator->SetStyle(TweenStyle::Once);
        _animator->SetToStart();
    }
}

// ---- The card ----

void ChestRewardItem::SetupProgressBar(int fromValue, int toValue, int maxValue, bool isSoft, bool isHard,
                                       bool isMaxedOut) {
    // Only stores the counts and switches the icons; the label and slider change when
    // ProgressRoutine() runs.
    _fromValue = fromValue;
    _toValue = toValue;
    _maxValue = maxValue;
    _isMaxedOut = isMaxedOut;
    SetShown(_softProgressIcon, isSoft);
    SetShown(_hardProgressIcon, isHard);
    SetShown(_maxedOut, isMaxedOut);
}

// The owned amount already contains the reward: 14 owned after winning 4, with the next upgrade at
// 20, runs from 10 to 14 of 20. With no upgrade left the maximum is 0 and the item counts as maxed
// out. A null item leaves the bar and level untouched.
template <class Item> void ChestRewardItem::SetupOwned(const std::shared_ptr<Item>& owned, int amount) {
    if (!owned) return;
    const auto next = owned->GetNextPartUpgrade();
    const int max = next ? next->BuyInfo().ItemCurrency().Value() : 0;
    SetupProgressBar(owned->Amount() - amount, owned->Amount(), max, false, false, next == nullptr);
    // Levels count from 0 in the data and from 1 on the card.
    SetNumber(_level, owned->GetCurrentLevel() + 1);
}

void ChestRewardItem::SetupItem(Ref<ChestRewardItem> rewardItem, const std::string& rewardType, Ref<Sprite> icon,
                                int amount, const std::string& title, bool isNew, UniqueId itemId) {
    // A given rewardItem receives the progress values and the level, while icons, texts and colors
    // are set on this card.
    ChestRewardItem& card = rewardItem ? *rewardItem : *this;
    for (const Ref<Image>& image : {_consumableIcon, _softIcon, _charIcon, _weaponIcon, _hardIcon})
        SetShown(image, false);
    SetShown(_rewardTitle, false);
    SetShown(_rewardCount, false);
    SetShown(_characterInfoPanel, false);
    _isNew = isNew;
    SetShown(_newTag, isNew);
    SetShown(_progressBar, true);

    const auto user = App::PrivateUser();
    const User::PlayerInventory& inventory = user->Inventory();
    const bool currency = rewardType == "soft" || rewardType == "hard";
    SetShown(_currencyCount, currency);
    SetShown(_itemCount, !currency);
    if (currency) {
        const bool soft = rewardType == "soft";
        SetShown(soft ? _softIcon : _hardIcon, true);
        SetText(_currencyRewardCount, Utils::FormatNumberSpace(amount));
        // Currency has no target, so its maximum is 0 and it shows as a plain running number: a
        // balance of 500 after winning 120 counts from 380 to 500.
        const int balance = soft ? user->SoftCurrency() : user->HardCurrency();
        card.SetupProgressBar(balance - amount, balance, 0, soft, !soft, false);
        SetRarityAndCategory(Rarity::common, WeaponCategory::unknown);
        // Has to follow SetRarityAndCategory(), which turns these tags on.
        for (const Ref<Image>& image : {_levelInside, _rarityBg}) SetShown(image, false);
        SetShown(_rarity, false);
    } else {
        // An amount of zero or less still reads as one.
        SetText(_rewardCount, "\u00D7" + ToText(std::max(1, amount)));
        SetShown(_characterInfoPanel, true);
        if (rewardType == "weapon") {
            SetShown(_weaponIcon, true);
            SetSprite(_weaponIcon, icon);
            const auto weapon = inventory.GetItem<WeaponDataItem>(itemId);
            card.SetupOwned(weapon, amount);
            if (weapon) SetRarityAndCategory(weapon->Data()->GetRarity(), weapon->Category());
        } else if (rewardType == "char") {
            SetShown(_charIcon, true);
            // The picture comes from the data of all characters, not from the icon argument, so it
            // is set even when the inventory has no such character. The bar and rarity need the
            // owned one.
            if (const Ref<CharacterData> data = App::GetAllCharactersData().ValueOr(itemId)) {
                SetSprite(_charIcon, data->BigIcon());
                if (const auto hero = inventory.GetItem<CharacterDataItem>(itemId)) {
                    card.SetupOwned(hero, amount);
                    SetRarityAndCategory(data->GetRarity(), data->Info().synergyCategory);
                }
            }
        } else if (rewardType == "consumable") {
            SetShown(_consumableIcon, true);
            SetSprite(_consumableIcon, icon);
            const auto consumable = inventory.GetItem<ConsumableDataItem>(itemId);
            card.SetupOwned(consumable, amount);
            // Consumables have no category of their own here and are all shown as special.
            if (consumable) SetRarityAndCategory(consumable->Data()->GetRarity(), WeaponCategory::special);
        }
    }
    SetShown(_rewardTitle, true);
    SetShown(_rewardCount, !currency);
    SetText(_rewardTitle, Text::ToUpper(title));
    SetText(_title, Text::ToUpper(title));
    SetShown(_newHighlight, isNew);
    // Both intros are hidden first, so a card used before does not show the other one's effect
    // under the new one.
    SetShown(_introOld, false);
    SetShown(_introNew, false);
    const Ref<Tweener> intro = isNew ? _introNew : _introOld;
    if (intro) {
        SetShown(intro, true);
        intro->Replay();
    }
    if (audioPlayer) isNew ? audioPlayer->NewItemReveal() : audioPlayer->ItemReveal();
}

// Repaints the whole card in the rarity's look. An unknown category, as currency passes, hides the
// category icon and title and skips their lookups.
void ChestRewardItem::SetRarityAndCategory(Rarity rarity, WeaponCategory category) {
    const GameData::RarityInfo& look = LookOf(rarity);
    for (const Ref<Image>& image : {_levelInside, _rarityBg}) SetShown(image, true);
    SetShown(_rarity, true);
    for (const Ref<Image>& glow : _rarityGlows) {
        TintOpaque(glow, look.colorGlowChestItem);
        if (glow && look.materialGlowChestItem) glow->SetMaterial(look.materialGlowChestItem);
    }
    Tint(_rarityBorder, look.color, look.material);
    for (const Ref<Image>& image : {_nameInside, _levelInside}) Tint(image, look.colorTagInside, look.material);
    for (const Ref<Image>& image : {_nameOutline, _levelOutline}) Tint(image, look.colorTagOutline, look.material);
    if (_level) _level->SetColor(look.colorText);
    if (_rarity) {
        _rarity->SetText(Text::ToUpper(look.localizationKey ? look.localizationKey->GetLocalized() : ""));
        _rarity->SetColor({look.color.r, look.color.g, look.color.b, 1});
    }
    // Takes the outline color but keeps the background's own transparency, unlike the tags tinted
    // above.
    TintOpaque(_rarityBg, look.colorTagOutline);
    Tint(_glow, look.colorGlow);
    Tint(_bgBig, look.colorBg);
    Tint(_bgSmall, look.colorBgInside, look.material);
    const bool hasCategory = category != WeaponCategory::unknown;
    SetShown(_categoryIcon, hasCategory);
    SetShown(_categoryTitle, hasCategory);
    if (!hasCategory) return;
    const GameData& data = App::GetGameData();
    SetSprite(_categoryIcon, data.GetCategorySprite(category));
    SetText(_categoryTitle, Text::ToUpper(data.GetWeaponCategoryLocalization(category)->GetLocalized()));
}

void ChestRewardItem::FinishCurrentAnimation() {
    // Picks by the flag stored in SetupItem(), so it ends the same intro that was started there.
    if (const Ref<Tweener> intro = _isNew ? _introNew : _introOld) intro->SetToEnd();
}

void ChestRewardItem::AnimateProgressBar(float delay, float duration) {
    StartRoutine(ProgressRoutine(delay, duration));
}

void ChestRewardItem::ShowCount(float fraction) {
    const int shown = static_cast<int>(
        std::floor(Math::Lerp(static_cast<float>(_fromValue), static_cast<float>(_toValue), fraction)));
    const bool bar = !_isMaxedOut && _maxValue >= 1;
    SetText(_progressLabel, bar ? ToText(shown) + "/" + ToText(_maxValue) : ToText(shown));
    if (bar && _progressSlider) {
        const float max = static_cast<float>(_maxValue);
        _progressSlider->SetValue(
            Math::Lerp(static_cast<float>(_fromValue) / max, static_cast<float>(_toValue) / max, fraction));
    }
}

Routine ChestRewardItem::ProgressRoutine(float delay, float duration) {
    const int difference = _toValue - _fromValue;
    // A gain of 3 bounces three times, a gain of 40 only five.
    const int bounces = std::min(difference, MaxBounces);
    const Pace pace = PaceFor(difference, duration);
    const bool bar = !_isMaxedOut && _maxValue >= 1;
    // True once the new count reaches the price of the next upgrade, as with 20 of 20. A maxed-out
    // item or currency never gets the arrow.
    const bool upgrade = bar && _toValue >= _maxValue;
    SetShown(_upgradeArrow, upgrade);
    SetShown(_upgradeAvailable, upgrade);
    // ShowCount() leaves the slider alone when there is no target, so it is filled here once and
    // stays full.
    if (!bar && _progressSlider) _progressSlider->SetValue(1);
    // Shows the old count during the delay, before anything moves.
    ShowCount(0);

    co_await Seconds{delay};
    // Returns at once, so bounce and count run side by side. A hidden bar is not bounced, but its
    // count still runs.
    if (_rewardProgressBar && _rewardProgressBar->GetObject().ActiveInHierarchy())
        _rewardProgressBar->StartAnimation(pace.pause, bounces, audioPlayer);
    // The fraction is the seconds gone, so a count shorter than a second ends part-way and then jumps.
    for (float timer = 0; timer <= pace.duration;) {
        timer += Time::Delta();
        ShowCount(timer);
        co_await NextFrame{};
    }
    // Lands on the exact end value whatever the frame times were. For a gain of 1 the loop stops
    // soon after 0.5, where rounding down still shows the old number, so this is the step that
    // changes it.
    ShowCount(1);
    if (upgrade && audioPlayer) audioPlayer->UpgradeAvailable();
}

// ---- The report ----

void CrateReportElement::Setup(const std::string& rewardType, const std::string& quantity, Ref<Sprite> icon,
                               Rarity rarity, const std::string& title, int level, bool isNew) {
    // Both groups and all icons start hidden, so that only the pair chosen below is visible.
    SetShown(_quantityGroup, false);
    SetShown(_itemGroup, false);
    for (const Ref<Image>& image : {_consumableIcon, _softIcon, _hardIcon, _charIcon, _weaponIcon})
        SetShown(image, false);
    if (rewardType == "soft" || rewardType == "hard") {
        // Despite its name this group holds the currency amount; items and characters use
        // _quantityGroup. Currency also keeps the sprite its icon already has, and the icon
        // argument goes unused.
        SetShown(_itemGroup, true);
        SetShown(rewardType == "soft" ? _softIcon : _hardIcon, true);
        SetText(_softQuantity, quantity);
        SetShown(_levelInside, false);
    } else {
        // Any type other than a weapon or character falls back to the consumable icon.
        const Ref<Image> shown = rewardType == "weapon" ? _weaponIcon
                                 : rewardType == "char" ? _charIcon
                                                        : _consumableIcon;
        SetShown(shown, true);
        SetSprite(shown, icon);
        SetShown(_quantityGroup, true);
        SetText(_quantity, quantity);
    }
    SetText(_title, Text::ToUpper(title));
    SetNumber(_level, level + 1);
    const GameData::RarityInfo& look = LookOf(rarity);
    Tint(_rarityBorder, look.color, look.material);
    for (const Ref<Image>& image : {_nameInside, _levelInside}) Tint(image, look.colorTagInside, look.material);
    for (const Ref<Image>& image : {_nameOutline, _levelOutline}) Tint(image, look.colorTagOutline, look.material);
    if (_level) _level->SetColor(look.colorText);
    Tint(_glow, look.colorGlow);
    Tint(_bgBig, look.colorBg);
    Tint(_bgSmall, look.colorBgInside, look.material);
    SetShown(_newTag, isNew);
    // Comes last, so an element that was inactive appears only when it is completely filled in.
    GetObject().SetActive(true);
}
