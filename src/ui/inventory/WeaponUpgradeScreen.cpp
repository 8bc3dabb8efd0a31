/*
 * Presents an item that has just been upgraded and then leaves by itself. Entering the state with
 * a weapon or power-up parameter builds one row per changed statistic, shows the item's old level
 * number and starts UpgradeRoutine. That routine is the timeline: it zooms the camera, drains the
 * card bar, counts up the rows, changes the level number and returns to the previous state. Setup
 * has to run before Present, because the routine animates the rows, the card price and the level
 * that Setup stored. Leaving the state removes the rows again.
 */
#include "ui/inventory/WeaponUpgradeScreen.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/GameData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(UpgradeStatsItem, FIELDS(_titleText, _statText, _deltaStatText, _animator))
DESCRIBE(UpgradePresentation,
         FIELDS(_vfxLevelUp, _vignetting, _statsContainer, _progressFlash, _camera, _progressSlider, _progressLabel,
                _level, _name, _statsItem, _levelAnimator, _levelOutline, _levelBg),
         PROPERTIES(Rows))
DESCRIBE(WeaponUpgradeScreen, FIELDS(_damageKey, _rangeKey, _zoomKey, _reloadKey, _firerateKey, _clipsizeKey, _hpKey,
                                     _durationKey, _damageReductionKey))

namespace {

constexpr float ZoomIn = 5;
constexpr float ZoomSeconds = 0.3f;
constexpr float RowInterval = 0.5f;
constexpr float FlashLinger = 0.1f;

/// Up to seven significant digits, without trailing zeros.
std::string General(float value) {
    return FormatNumber(value);
}

} // namespace

// 1.2800007 becomes 1280 after scaling and rounding, then 1.28, and reads "+1.28". A zero change
// gets no sign.
std::string UpgradeStatsItem::DeltaText(float delta) {
    // The difference of two stored values carries their rounding (33.28 - 32 is 1.2800007); no gain is finer than this.
    constexpr float Finest = 1000;
    delta = std::round(delta * Finest) / Finest;
    // A shorter reload is a negative change: it carries its own sign.
    return (delta > 0 ? "+" : "") + General(delta);
}

void UpgradeStatsItem::Setup(const std::string& title, float stat, float deltaStat) {
    // The labels stay hidden until AnimateStat reaches this row, so that the rows appear one after
    // another.
    for (const Ref<Label>& label : {_titleText, _statText, _deltaStatText}) label->GetObject().SetActive(false);
    _titleText->SetText(title);
    _statText->SetText(General(stat));
    _deltaStatText->SetText(DeltaText(deltaStat));
    _stat = stat;
    _deltaStat = deltaStat;
}

// Waits for its turn, shows title and old value, holds them for half a second, then counts up. The
// change itself appears only after the count has ended.
Routine UpgradeStatsItem::AnimateStat(float delay, float duration) {
    co_await Seconds{delay};
    _animator->SetEnabled(true);
    _animator->Replay();
    _titleText->GetObject().SetActive(true);
    _statText->GetObject().SetActive(true);
    co_await Seconds{0.5f};
    // Counting stops early when the row is no longer active in the scene; the final value is still
    // written below.
    for (float elapsed = 0; elapsed <= duration && GetObject().ActiveInHierarchy(); elapsed += Time::Delta()) {
        // One decimal keeps the text steady while it counts: from 32 with a change of 1.28,
        // halfway reads 32.6. The exact 33.28 follows after the loop.
        _statText->SetText(FormatNumber(Math::LerpUnclamped(_stat, _stat + _deltaStat, elapsed / duration), "F1"));
        co_await NextFrame{};
    }
    _statText->SetText(General(_stat + _deltaStat));
    _deltaStatText->GetObject().SetActive(true);
}

void UpgradePresentation::Finish() {
    // A timeline still waiting would otherwise go on to call GoToPreviousState after the window
    // has finished.
    StopAllRoutines();
    WindowBase::Finish();
}

void WeaponUpgradeScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    // Moving between two states that both show this screen must not start the presentation again.
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    // Without one of its own parameters the state belongs to another presentation, such as a part's level-up.
    if (const auto weapon = std::dynamic_pointer_cast<UpgradeScreenWeaponStateParameter>(parameter))
        Setup(*weapon->Weapon, weapon->TempWeaponParams);
    else if (const auto consumable = std::dynamic_pointer_cast<UpgradeScreenConsumableStateParameter>(parameter))
        Setup(*consumable->Consumable, consumable->TempConsumableParams);
    else
        return;
    PlayUpgradeWpnConsumableAnimation();
    Show();
}

void UpgradePresentation::ProcessLeaveState(AppState currentState, AppState nextState, StateParameter) {
    // The counterpart of the check on entering: the rows stay while the next state still shows
    // this screen.
    if (!ShowsOn(currentState) || ShowsOn(nextState)) return;
    _vignetting->SetActive(false);
    ClearStatsInstances();
    Dismiss();
}

void UpgradePresentation::ClearStatsInstances() {
    for (const Ref<UpgradeStatsItem>& row : _statsInstances)
        if (row) Destroy(row->GetObject());
    _statsInstances.clear();
}

void UpgradePresentation::ShowItem(const std::string& title, int level, int cardsNeeded) {
    _cardsNeeded = cardsNeeded;
    SetProgress(1, _cardsNeeded);
    _itemLevel = level;
    // The level counts from zero and has already risen, so the plain value is the old number on
    // display. After going from level 3 to 4 this shows 4, and ChangeLevelAnimationRoutine later
    // shows 5.
    SetNumber(_level, level);
    _name->SetText(title);
}

void WeaponUpgradeScreen::Setup(const WeaponDataItem& weapon, const WeaponParams& before) {
    ClearStatsInstances();
    const WeaponParams& now = weapon.CurrentAttributes();
    SetupStatsItems(_damageKey, before.damage, now.damage);
    SetupStatsItems(_rangeKey, before.fireDistance, now.fireDistance);
    SetupStatsItems(_zoomKey, before.zoomLevel, now.zoomLevel);
    SetupStatsItems(_reloadKey, before.reloadTime, now.reloadTime);
    SetupStatsItems(_firerateKey, before.fireRate, now.fireRate);
    SetupStatsItems(_clipsizeKey, static_cast<float>(before.clipSize), static_cast<float>(now.clipSize));
    SetupRarity(weapon.Data()->GetRarity());
    // The price comes from the previous upgrade level, the one just paid for, not from the next
    // one on offer.
    ShowItem(weapon.Data()->Title(), weapon.GetCurrentLevel(),
             weapon.GetPreviousUpgradeLevel()->buyInfo.ItemCurrency().Value());
}

void WeaponUpgradeScreen::Setup(const ConsumableDataItem& item, const ConsumableParams& before) {
    ClearStatsInstances();
    const ConsumableParams& now = item.CurrentAttributes();
    SetupStatsItems(_damageKey, before.damage, now.damage);
    SetupStatsItems(_hpKey, before.hp, now.hp);
    SetupStatsItems(_durationKey, before.duration, now.duration);
    SetupStatsItems(_damageReductionKey, before.damageReduction, now.damageReduction);
    SetupRarity(item.Data()->GetRarity());
    ShowItem(item.Data()->Title(), item.GetCurrentLevel(),
             item.GetPreviousUpgradeLevel()->buyInfo.ItemCurrency().Value());
}

void UpgradePresentation::SetupStatsItems(Ref<LocalizationKey> title, float before, float now) {
    // A statistic that the upgrade left alone gets no row.
    if (Math::Approximately(now - std::abs(before), 0)) return;
    const Ref<UpgradeStatsItem> row = Instantiate(_statsItem, _statsContainer);
    row->GetObject().SetActive(true);
    row->GetObject().SetLocalPose(Vector3::Zero, Quaternion::Identity);
    row->GetObject().SetLocalScale(Vector3::One);
    // The row receives the old value and the difference: a reload going from 2.5 to 2.3 is passed
    // as 2.5 and -0.2.
    row->Setup(Text::ToUpper(title->GetLocalized()), before, now - before);
    _statsInstances.push_back(row);
}

void UpgradePresentation::SetupRarity(Rarity rarity) {
    const GameData::RarityInfo& look = Require(App::GetGameData().GetRarityInfo(rarity));
    _levelOutline->SetColor(look.colorTagOutline);
    _level->SetColor(look.colorText);
    _levelBg->SetColor(look.colorTagInside);
    _levelBg->SetMaterial(look.material);
}

void UpgradePresentation::ShowVignetting() {
    _vignetting->SetActive(true);
}

void UpgradePresentation::Present() {
    ShowVignetting();
    // Must be stored before the routine starts: CameraIn subtracts ZoomIn from it, and CameraOut
    // returns to it.
    _defaultCameraFOV = _camera->FieldOfView();
    StartRoutine(UpgradeRoutine());
}

Routine WeaponUpgradeScreen::CameraIn() {
    return CameraChangeFOVRoutine(_camera->FieldOfView(), _defaultCameraFOV - ZoomIn, ZoomSeconds);
}

Routine WeaponUpgradeScreen::CameraOut() {
    return CameraChangeFOVRoutine(_camera->FieldOfView(), _defaultCameraFOV, ZoomSeconds);
}

Routine UpgradePresentation::UpgradeRoutine() {
    StartRoutine(CameraIn());
    co_await Seconds{0.5f};
    StartRoutine(AnimateProgressBarRoutine(0, 1));
    co_await Seconds{1};
    // Switching it off first restarts the effect, which nothing here turns off after an earlier
    // run.
    _vfxLevelUp->SetActive(false);
    _vfxLevelUp->SetActive(true);
    PlayStatsAnimation();
    StartRoutine(ChangeLevelAnimationRoutine());
    co_await Seconds{3};
    StartRoutine(CameraOut());
    _levelAnimator->SetEnabled(false);
    co_await Seconds{0.2f};
    App::GetAppStateManager()->GoToPreviousState();
}

Routine UpgradePresentation::CameraChangeFOVRoutine(float start, float end, float duration) {
    for (float elapsed = 0; elapsed <= duration;) {
        elapsed += Time::Delta();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Eases in and out: a quarter of the way through the time, t = 0.25 gives about 0.16 of
        // the change. Going from 60 to 55, the view is then at about 59.2.
        _camera->SetFieldOfView(Math::Lerp(start, end, t * t * (3 - 2 * t)));
        co_await NextFrame{};
    }
    _camera->SetFieldOfView(end);
}

void UpgradePresentation::SetProgress(float fraction, int cards) {
    _progressSlider->SetFraction(fraction);
    _progressLabel->SetText(ToText(cards) + "/" + ToText(_cardsNeeded));
}

// Empties the bar as if the cards were being spent, then flashes. With 10 cards, t = 0.25 leaves
// the bar at 0.75 and the count at 7, rounded down from 7.5.
Routine UpgradePresentation::AnimateProgressBarRoutine(float delay, float duration) {
    SetProgress(1, _cardsNeeded);
    co_await Seconds{delay};
    for (float elapsed = 0; elapsed <= duration;) {
        elapsed += Time::Delta();
        const float t = std::min(elapsed / duration, 1.0f);
        SetProgress(1 - t, static_cast<int>(std::floor(Math::Lerp(static_cast<float>(_cardsNeeded), 0, t))));
        co_await NextFrame{};
    }
    SetProgress(0, 0);
    _progressFlash->SetActive(true);
    const Ref<Tweener> flash = _progressFlash->GetComponent<Tweener>();
    flash->Replay();
    co_await Seconds{flash->Duration() + FlashLinger};
    _progressFlash->SetActive(false);
}

void UpgradePresentation::PlayStatsAnimation() {
    // The first row waits 0.5 s, the second 1 s, the third 1.5 s, so each starts while the one
    // before it is about to count.
    float delay = RowInterval;
    for (const Ref<UpgradeStatsItem>& row : _statsInstances) {
        row->StartRoutine(row->AnimateStat(delay, RowInterval));
        delay += RowInterval;
    }
}

Routine UpgradePresentation::ChangeLevelAnimationRoutine() {
    _levelAnimator->SetEnabled(true);
    co_await NextFrame{};
    _levelAnimator->Replay();
    co_await NextFrame{};
    // The number changes one frame after the animation has restarted.
    SetNumber(_level, _itemLevel + 1);
}
