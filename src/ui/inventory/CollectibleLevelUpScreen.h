#pragma once
#include "base/Fields.h"
#include "core/AppState.h"
#include "core/localization/LocalizationGroup.h"
#include "presentation/shell/UiTypes.h"

#include <string>
#include <vector>

class BaseItem;
class CollectibleItemData;
struct TypeInfo;

/// One statistic of the level-up screen: its name, its value and, once counted, its gain.
class CollectibleStatsElement final : public Engine::Component {
    ENGINE_COMPONENT(CollectibleStatsElement)

public:
    /// Value and gain on one line, the gain in rich text to two decimals, half to even.
    void Set(const std::string& title, float value, float upgradeIncrement);
    void SetTitle(const std::string& title);

    float Value() const { return _currentValue; }
    void SetValue(float value);
    float IncrementValue() const { return _currentIncrement; }
    /// Shows the gain in its own label, which hides as the row starts and shows again once it has counted.
    void SetIncrementValue(float increment);
    /// Shows a value on its way, with as many decimals as the gain needs.
    void SetFormatedValue(float value);

    /// "+0.25": the gain rounded to hundredths, halves to even.
    static float RoundedIncrement(float increment);

protected:
    void OnStarted() override;

private:
    Ref<Engine::Label> _title, _value, _increment;
    Color _incrementColor = Color::Green;
    float _currentValue = 0, _currentIncrement = 0;
};

/// A collectible's new level, told as its statistics count up from the old values to the new ones. A tap skips the
/// counting, and once it is done, goes back.
class CollectibleLevelUpScreen final : public Engine::Component {
    ENGINE_COMPONENT(CollectibleLevelUpScreen)

public:
    struct ChangedField {
        std::string name;
        float before = 0, after = 0;
    };

    /// Shows the item's new level, with its parameter records at the old and the new level.
    template <class Params> void Present(std::shared_ptr<BaseItem> item, const Params& before, const Params& after);
    void SkipAnimation();

    /// The public fields of the record that differ, in declaration order: whole numbers compared as such.
    static std::vector<ChangedField> Changes(const TypeInfo& record, const void* before, const void* after);

    static inline std::shared_ptr<BaseItem> UpgradedCollectible;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void UpdateModel();
    bool AnyTouchDown() const;
    Routine LevelUpProcess();

    Ref<Engine::Label> _title;
    Ref<Engine::SceneObject> _levelGroup, _amountGroup, _valuesGroup, _tapToContinue, _levelUpScene, _modelPivot;
    Ref<Engine::Image> _amountBar;
    Ref<CollectibleStatsElement> _statsElementTemplate;
    Ref<Engine::Tweener> _slotAnimator;
    float _skillScaleSize = 1;
    /// The statistics' names, by the record's field names.
    Utils::LocalizationGroup _parameterNames;

    std::shared_ptr<BaseItem> _collectible;
    const TypeInfo* _paramsType = nullptr;
    std::shared_ptr<void> _collectibleParams, _collectibleNextLevelParams;
    std::vector<ChangedField> _changedFields;
    std::vector<Ref<CollectibleStatsElement>> _statsElementList;
    Ref<Engine::SceneObject> _modelInstance;
    bool _canSkip = false, _skipped = false, _finished = false;
    Constants::AppState _shownState{};
};

template <class Params>
void CollectibleLevelUpScreen::Present(std::shared_ptr<BaseItem> item, const Params& before, const Params& after) {
    UpgradedCollectible = std::move(item);
    _paramsType = &TypeOf<Params>();
    _collectibleParams = std::make_shared<Params>(before);
    _collectibleNextLevelParams = std::make_shared<Params>(after);
    GetObject().SetActive(false);
    GetObject().SetActive(true);
}
