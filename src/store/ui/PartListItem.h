#pragma once
#include "core/localization/LocalizationKey.h"
#include "data/items/ItemKinds.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Graphic;
class Image;
class Label;
class Slider;
class Sprite;
} // namespace Engine
class WeaponDataItem;
struct WeaponUpgradeLevel;

/// One part of a weapon in its upgrade list: its level, the coins and cards that the next level takes, and an
/// upgradable look when the cards suffice. While the weapon-upgrade tutorial runs, only the muzzle can look upgradable.
class PartListItem final : public Engine::Component {
    ENGINE_COMPONENT(PartListItem)

public:
    using Part = WeaponPartIdentifier;

    Event<PartListItem&> EventItemSelected;
    Event<std::shared_ptr<WeaponUpgradeLevel>> EventBuyItem;

    void Setup(std::shared_ptr<WeaponDataItem> weapon, Part part);
    Part Current() const { return _current; }
    void Selected(bool selected);
    void ActivateTutorialHand(bool active);
    void Click();
    void Buy();

private:
    bool IsRestricted() const;
    void Paint(bool upgradable);

    Ref<Engine::Slider> _slider;
    Ref<Engine::Label> _name;
    Ref<LocalizationKey> _muzzleKey, _ammoKey, _magazineKey, _scopeKey, _bodyKey, _stockKey, _gripKey;
    Ref<Engine::Sprite> _muzzleThumb, _ammoThumb, _magazineThumb, _scopeThumb, _bodyThumb, _stockThumb, _gripThumb;
    Ref<Engine::Image> _thumb;
    Ref<Engine::Label> _level;
    Ref<LocalizationKey> _levelKey, _maxLevelKey, _maxedPriceKey;
    Ref<Engine::Label> _price, _cardAmount;
    Color _sliderFillDefaultColor = Color::White, _sliderFillUpgradableColor = Color::White;
    Color white = Color::White, black = Color::Black;
    std::vector<Ref<Engine::Graphic>> _graphicsToWhiteOrBlack;
    Ref<Engine::SceneObject> _frameDefault, _frameUpgradable, _frameDefaultSelected, _frameUpgradableSelected;
    Ref<Engine::Image> _sliderFill;
    Ref<Engine::SceneObject> _tutorialHand, _arrowUpgradeable;

    Part _current = Part::unknown;
    bool _canBuyItem = false;
    std::shared_ptr<WeaponUpgradeLevel> _nextLevel;
    std::shared_ptr<WeaponDataItem> _weapon;
};
