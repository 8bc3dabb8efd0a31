/*
 * Declares three cards for picking a weapon, a hero or a consumable. Each shares ownership of the
 * data item that its Setup receives, shows it in several looks, and raises EventSelected when
 * picked. The looks are separate scene objects held side by side, and SetSelected chooses which of
 * them is on. Whoever listens to the event decides what the pick does.
 */
#pragma once
#include "base/Event.h"
#include "presentation/shell/UiTypes.h"

#include <memory>

// Declarations are enough for the data items here, as a shared_ptr member does not need the
// complete type.
class CharacterDataItem;
class ConsumableDataItem;
class PlayerController;
class WeaponDataItem;

/// A weapon to pick, with a selected and an unselected look.
class WeaponSpawnItem final : public Engine::Component {
    ENGINE_COMPONENT(WeaponSpawnItem)

public:
    // Carries the card itself, so a listener can reach both Weapon() and SetSelected().
    Event<Ref<WeaponSpawnItem>> EventSelected;

    void Setup(std::shared_ptr<WeaponDataItem> weaponItem, bool selected);
    void SetSelected(bool state);
    void MarkNotFound();
    void Selected();
    const std::shared_ptr<WeaponDataItem>& Weapon() const { return _weaponItem; }

private:
    Ref<Engine::SceneObject> _activePanel, _inactivePanel;
    Ref<Engine::Image> _thumbActive, _thumbInactive;
    Ref<Engine::Label> _nameActive, _nameInactive, _categoryActive, _categoryInactive, _powerActive, _powerInactive;
    // Also serves as state: while it is active the card raises no event.
    Ref<Engine::SceneObject> _notFound;
    std::shared_ptr<WeaponDataItem> _weaponItem;
};

/// A hero to pick, greyed when it is not owned.
class SkinSpawnItem final : public Engine::Component {
    ENGINE_COMPONENT(SkinSpawnItem)

public:
    // Carries the hero's data and not the card, unlike the other two events.
    Event<std::shared_ptr<CharacterDataItem>> EventSelected;

    void Setup(std::shared_ptr<CharacterDataItem> characterItem, bool selected, int index);
    void SetSelected(bool state);
    void SetBw(bool bw);
    void Selected();
    const std::shared_ptr<CharacterDataItem>& CharacterItem() const { return _characterItem; }

    void OnStarted() override;

private:
    Routine PlaySuccess();

    Ref<Engine::SceneObject> _selected, _notSelected;
    Ref<Engine::Image> _thumb, _thumbSelected;
    Ref<Engine::Label> _level, _name;
    // Put on the unselected thumbnail while the hero is not owned.
    Ref<Engine::Material> _bwMaterial;
    Ref<Engine::SceneObject> _levelBg, _successFeedback;
    Ref<Engine::Label> _type;
    Ref<LocalizationKey> _proficiencyRegularKey, _proficiencyHeavyKey, _proficiencyLightKey;
    int _listIndex = 0;
    std::shared_ptr<CharacterDataItem> _characterItem;
};

/// A consumable to pick, with its uses left in this match.
class PowerUpSpawnItem final : public Engine::Component {
    ENGINE_COMPONENT(PowerUpSpawnItem)

public:
    Event<Ref<PowerUpSpawnItem>> EventSelected;

    void Setup(Ref<PlayerController> player, std::shared_ptr<ConsumableDataItem> consumableItem);
    void SetSelected(bool state);
    void Selected();
    // Null when the card stands for an empty slot.
    const std::shared_ptr<ConsumableDataItem>& ConsumableItem() const { return _consumableItem; }
    bool IsSelected() const { return _isSelected; }

    void OnFrame() override;

private:
    void ShowAmount(int amount);

    Ref<Engine::Image> _thumbSelected, _thumbNotSelected, _thumbEmpty;
    Ref<Engine::Label> _amountSelected, _amountNotSelected, _amountEmpty;
    Ref<Engine::SceneObject> _notSelected, _selected, _empty, _emptyNoIcon;
    Ref<Engine::Button> _button;
    std::shared_ptr<ConsumableDataItem> _consumableItem;
    Ref<PlayerController> _player;
    // The state last asked for, which is not always the look shown: with no uses left the empty
    // look wins.
    bool _isSelected = false;
};
