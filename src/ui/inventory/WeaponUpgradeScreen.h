#pragma once
#include "core/StateParameter.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponInfo.h"
#include "ui/UiTypes.h"
#include "ui/shell/WindowBase.h"

class ConsumableDataItem;
class WeaponDataItem;
namespace Engine {
class Animator;
class Camera;
class Slider;
} // namespace Engine

/// The presentation of a weapon just upgraded, with its stats before.
struct UpgradeScreenWeaponStateParameter final : Framework::IStateParameter {
    UpgradeScreenWeaponStateParameter(std::shared_ptr<WeaponDataItem> weapon, WeaponParams before)
        : Weapon(std::move(weapon)), TempWeaponParams(before) {}
    std::shared_ptr<WeaponDataItem> Weapon;
    WeaponParams TempWeaponParams;
};

/// The same for a power-up.
struct UpgradeScreenConsumableStateParameter final : Framework::IStateParameter {
    UpgradeScreenConsumableStateParameter(std::shared_ptr<ConsumableDataItem> consumable, ConsumableParams before)
        : Consumable(std::move(consumable)), TempConsumableParams(before) {}
    std::shared_ptr<ConsumableDataItem> Consumable;
    ConsumableParams TempConsumableParams;
};

/// One statistic that counts up from its old value to its new one.
class UpgradeStatsItem final : public Engine::Component {
    ENGINE_COMPONENT(UpgradeStatsItem)

public:
    void Setup(const std::string& title, float stat, float deltaStat);
    Routine AnimateStat(float delay, float duration);

    /// "+0.5", "-0.2": the sign of the change, in the general number format.
    static std::string DeltaText(float delta);

private:
    Ref<Engine::Label> _titleText, _statText, _deltaStatText;
    Ref<Engine::Tweener> _animator;
    float _stat = 0, _deltaStat = 0;
};

/// What the player sees after buying the next level of a weapon or power-up: the cards are spent, the stats rise and
/// the level bounces to its new number; then it returns by itself to the screen it came from.
class WeaponUpgradeScreen final : public WindowBase {
    ENGINE_COMPONENT(WeaponUpgradeScreen)

public:
    using UpgradeScreenWeaponStateParameter = ::UpgradeScreenWeaponStateParameter;
    using UpgradeScreenConsumableStateParameter = ::UpgradeScreenConsumableStateParameter;

    void Setup(const WeaponDataItem& weapon, const WeaponParams& before);
    void Setup(const ConsumableDataItem& item, const ConsumableParams& before);
    void PlayUpgradeWpnConsumableAnimation();

    int Rows() const { return static_cast<int>(_statsInstances.size()); }

protected:
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) override;

private:
    void SetupStatsItems(Ref<LocalizationKey> title, float before, float now);
    void SetupRarity(Rarity rarity);
    void SetupCamera();
    void ShowItem(const std::string& title, int level, int cardsNeeded);
    void ClearStatsInstances();
    Routine UpgradeWpnConsumableRoutine();
    Routine CameraChangeFOVRoutine(float start, float end, float duration);
    Routine AnimateProgressBarRoutine(float delay, float duration);
    Routine ChangeLevelAnimationRoutine();
    void PlayStatsAnimation();
    void SetProgress(float fraction, int cards);

    Ref<Engine::SceneObject> _vfxWpnLevelUp, _vignetting, _statsContainer, _progressFlash;
    Ref<Engine::Camera> _weaponCamera;
    Ref<Engine::Slider> _progressSlider;
    Ref<Engine::Label> _progressLabel, _level, _name;
    Ref<UpgradeStatsItem> _statsItem;
    Ref<Engine::Tweener> _levelAnimator;
    Ref<Engine::Image> _levelOutline, _levelBg;
    Ref<LocalizationKey> _damageKey, _rangeKey, _zoomKey, _reloadKey, _firerateKey, _clipsizeKey, _hpKey, _durationKey,
        _damageReductionKey;

    int _cardsNeeded = 0;
    std::vector<Ref<UpgradeStatsItem>> _statsInstances;
    float _defaultCameraFOV = 0;
    int _itemLevel = 0;
};
