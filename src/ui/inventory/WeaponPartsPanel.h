#pragma once
#include "data/items/ItemKinds.h"
#include "engine/scene/SceneEvent.h"
#include "presentation/shell/UiTypes.h"

class CollectibleLevelUpScreen;
class PartListItem;
class WeaponDataItem;
struct WeaponParams;
struct WeaponUpgradeLevel;
namespace Engine {
class Renderer;
}

/// The parts of the selected weapon, one of them picked, with the price of its next level and the button that buys
/// it; the picked part glows on the model.
class WeaponPartsPanel final : public Engine::Component {
    ENGINE_COMPONENT(WeaponPartsPanel)

public:
    using WeaponPart = WeaponPartIdentifier;

    void OnWeaponSelected(std::shared_ptr<WeaponDataItem> weapon);
    void ItemSelected(int index);
    void RefreshList();
    void BuyUpgrade();
    /// Buys that level, unless an order is already on its way: a second press must not pay twice.
    void BuyLevel(std::shared_ptr<WeaponUpgradeLevel> level);
    void SetRenderers(std::vector<Ref<Engine::Renderer>> renderers);

    int CurrentIndex() const { return _currentIndex; }
    bool Buying() const { return _buying; }
    /// The highlight's "_Offset" for the row at that index.
    static float GlowOffset(int index);

    /// The picked part glows only while the parts are on show, not under the statistics.
    void OnEnabled() override { Glow(GlowOffset(_currentIndex)); }
    void OnDisabled() override { Glow(NoGlow); }

private:
    void FillList();
    int CheapestUpgradeIndex() const;
    void UpdateSelected();
    static constexpr float NoGlow = 1;
    void GlowWeaponPart();
    void Glow(float offset);
    void OnRowSelected(PartListItem& row);
    WeaponPart SelectedPart() const;
    std::shared_ptr<WeaponUpgradeLevel> NextLevel(WeaponPart part) const;
    Routine Purchase(std::shared_ptr<WeaponUpgradeLevel> level);
    void ShowLevelUp(std::shared_ptr<WeaponDataItem> weapon, const WeaponParams& before);

    Ref<PartListItem> _listItem;
    Ref<Engine::SceneObject> _content;
    SceneEvent<std::shared_ptr<WeaponDataItem>, WeaponPartIdentifier> _onSelect;
    SceneEvent<> _buySuccess;
    Ref<Engine::SceneObject> _canUpgradeButton, _cantUpgradeButton, _tutorialHand;
    /// Tells what a bought part changed in the weapon's statistics.
    Ref<CollectibleLevelUpScreen> _levelUpScreen;
    Ref<Engine::Label> _canUpgradeCards, _canUpgradeCost, _canXpReward, _cantUpgradeCards, _cantUpgradeCost,
        _cantXpReward;

    std::shared_ptr<WeaponDataItem> _currentWeapon;
    std::vector<Ref<PartListItem>> _listItems;
    int _currentIndex = 0;
    std::vector<Ref<Engine::Renderer>> _renderers;
    bool _buying = false;
};

/// What the panel raises when a part is picked.
using WeaponPartSelectEvent = SceneEvent<std::shared_ptr<WeaponDataItem>, WeaponPartIdentifier>;
