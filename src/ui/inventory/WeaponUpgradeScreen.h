#pragma once
#include "core/StateParameter.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponInfo.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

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

/// What the player sees after buying the next level of an item: the cards are spent, the stats count up and the
/// level bounces to its new number; then it returns by itself to the screen it came from.
class UpgradePresentation : public WindowBase {
    ENGINE_COMPONENT(UpgradePresentation)

public:
    int Rows() const { return static_cast<int>(_statsInstances.size()); }

protected:
    void Finish() override;
    void ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) override;

    /// Starts the presentation once the item is shown.
    void Present();
    void SetupStatsItems(Ref<LocalizationKey> title, float before, float now);
    void SetupRarity(Rarity rarity);
    void ShowItem(const std::string& title, int level, int cardsNeeded);
    void ClearStatsInstances();
    void ShowVignetting();
    Routine CameraChangeFOVRoutine(float start, float end, float duration);
    /// The camera's way in and out; the field of view changes by this much.
    virtual Routine CameraIn() = 0;
    virtual Routine CameraOut() = 0;

    Ref<Engine::Camera> _camera;
    float _defaultCameraFOV = 0;

private:
    Routine UpgradeRoutine();
    Routine AnimateProgressBarRoutine(float delay, float duration);
    Routine ChangeLevelAnimationRoutine();
    void PlayStatsAnimation();
    void SetProgress(float fraction, int cards);

    Ref<Engine::SceneObject> _vfxLevelUp, _vignetting, _statsContainer, _progressFlash;
    Ref<Engine::Slider> _progressSlider;
    Ref<Engine::Label> _progressLabel, _level, _name;
    Ref<UpgradeStatsItem> _statsItem;
    Ref<Engine::Tweener> _levelAnimator;
    Ref<Engine::Image> _levelOutline, _levelBg;

    int _cardsNeeded = 0;
    std::vector<Ref<UpgradeStatsItem>> _statsInstances;
    int _itemLevel = 0;
};

/// The presentation of a weapon's or power-up's new level, with the preview camera zooming in and out.
class WeaponUpgradeScreen final : public UpgradePresentation {
    ENGINE_COMPONENT(WeaponUpgradeScreen)

public:
    using UpgradeScreenWeaponStateParameter = ::UpgradeScreenWeaponStateParameter;
    using UpgradeScreenConsumableStateParameter = ::UpgradeScreenConsumableStateParameter;

    void Setup(const WeaponDataItem& weapon, const WeaponParams& before);
    void Setup(const ConsumableDataItem& item, const ConsumableParams& before);
    /// Plays the presentation of what `Setup` showed.
    void PlayUpgradeWpnConsumableAnimation() { Present(); }

protected:
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    Routine CameraIn() override;
    Routine CameraOut() override;

private:
    Ref<LocalizationKey> _damageKey, _rangeKey, _zoomKey, _reloadKey, _firerateKey, _clipsizeKey, _hpKey, _durationKey,
        _damageReductionKey;
};
