#pragma once
#include "ui/inventory/ArmouryItemPanel.h"

namespace Engine {
class Slider;
}

/// One statistic as two bars: the value now and after the next upgrade, or, when comparing, the difference from the
/// weapon that the player has equipped.
class WeaponStat final : public Engine::Component {
    ENGINE_COMPONENT(WeaponStat)

public:
    void ActivateArrowUp();
    void ActivateArrowDown();
    void ActivateCompareArrowUp();
    void ActivateCompareArrowDown();
    void ShowDelta(bool show);
    void ShowCompareDelta(bool show);
    void Enable() { _content->SetActive(true); }
    void Disable() { _content->SetActive(false); }

    /// `equipped` is only read while comparing with another weapon.
    void UpdateSliders(float minimum, float maximum, float current, float next, float equipped, bool comparing);

    Ref<Engine::Label> CurrentLabel() const { return _currentLabel; }
    Ref<Engine::Label> DeltaLabel() const { return _deltaLabel; }
    float Attribute() const;
    float AttributeDelta() const;

protected:
    void OnMade() override;
    void OnFrame() override;

private:
    std::string Formatted(float value) const;

    float _glowMarginX = 8, _glowMarginY = 9;
    Ref<Engine::SceneObject> _content, _upArrow, _downArrow, _downCompareArrow;
    Ref<Engine::Label> _currentLabel, _deltaLabel;
    Ref<Engine::Slider> _attributeSlider, _attributeDeltaSlider;
    Ref<Engine::Image> _deltaGlow;
    /// One placeholder.
    std::string _format = "{0}";

    /// The change's colour as authored: a comparison paints it over.
    Color _deltaColor;
    float width = 0, widthDelta = 0;
};

/// The statistics of the selected weapon or power-up, with what the next upgrade of a part would give. It compares with
/// the equipped weapon of the shown weapon's category.
class StatsPanel final : public ArmouryItemPanel {
    ENGINE_COMPONENT(StatsPanel)

public:
    void Setup(std::shared_ptr<WeaponDataItem> weapon) override;
    void SetupPart(std::shared_ptr<WeaponDataItem> weapon, WeaponPart part) override;
    void Setup(std::shared_ptr<ConsumableDataItem> item) override;

private:
    void UpdatePanel(const WeaponDataItem& weapon, WeaponPart part);
    void UpdatePanel(const ConsumableDataItem& item);
    void ShowCompareWith(const std::string& title);
    void Redraw() override;

    Ref<WeaponStat> _damage, _range, _scope, _reload, _firerate, _magazine, _hp, _duration, _damageReduction;
    Ref<Engine::Label> _compareWithLabel;
    Ref<LocalizationKey> _compareWithKey;

    std::shared_ptr<WeaponDataItem> _currentWeapon;
    std::shared_ptr<ConsumableDataItem> _currentConsumable;
    WeaponPart _currentPart = WeaponPart::master;
    bool _sameWeapon = false;
};
