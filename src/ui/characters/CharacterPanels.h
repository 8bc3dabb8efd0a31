#pragma once
#include "core/utils/Chance.h"
#include "data/items/ItemKinds.h"
#include "presentation/shell/UiTypes.h"

class CharacterDataItem;
class WeaponStat;
namespace Engine {
class Animator;
}

/// A hero's bar has the looks of a weapon's, without the comparison.
using CharacterStat = WeaponStat;

/// The selected hero's name, rarity and level, and the way to a loadout for it.
class CharacterInfoPanel final : public Engine::Component {
    ENGINE_COMPONENT(CharacterInfoPanel)

public:
    void Setup(std::shared_ptr<CharacterDataItem> character);
    /// For the heroes screen's selection event.
    void SetupCharacter(std::shared_ptr<CharacterDataItem> character) { Setup(std::move(character)); }
    /// Opens the loadout window on a loadout that the hero suits, to be confirmed there.
    void EquipOnClick();
    /// The first loadout without a hero, else the first whose hero shares the synergy, else 0.
    static int GetFirstLoaodutForWeaponCategory(WeaponCategory category);

private:
    Ref<Engine::Label> _nameLabel, _level, _rarity;
    Ref<Engine::Image> _rarityBg, _levelBg, _levelOutline, _synergyIcon;
    Ref<Engine::SceneObject> _equipButton, _equippedButton;

    std::shared_ptr<CharacterDataItem> _character;
};

/// The selected hero's health, ultimate damage and speed, against the best of all heroes, with the next level's gain.
class CharacterStatsPanel final : public Engine::Component {
    ENGINE_COMPONENT(CharacterStatsPanel)

public:
    void Setup(const std::shared_ptr<CharacterDataItem>& character);
    /// For the heroes screen's selection event.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a bound method takes its argument by value
    void SetupCharacter(std::shared_ptr<CharacterDataItem> character) { Setup(character); }

private:
    Ref<CharacterStat> _hp, _ultimate, _speed;
};

/// What the selected hero's ultimate is called and does.
class CharacterUltimatePanel final : public Engine::Component {
    ENGINE_COMPONENT(CharacterUltimatePanel)

public:
    void Setup(const std::shared_ptr<CharacterDataItem>& character);
    /// For the heroes screen's selection event.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a bound method takes its argument by value
    void SetupCharacter(std::shared_ptr<CharacterDataItem> character) { Setup(character); }

private:
    Ref<Engine::Label> _ultimateTitle, _ultimateDescription;
};

/// Lets a hero on show make one of its gestures now and then.
class CharacterStoreController final : public Engine::Component {
    ENGINE_COMPONENT(CharacterStoreController)

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    Ref<Engine::Animator> _animator;
    /// Seconds between two gestures.
    Utils::Range _randomActionTimeRange{4, 8};
    /// Triggers "random0" and on.
    int _nRandomAnimations = 0;

    float _timer = 0, _triggerTime = 0;
};
