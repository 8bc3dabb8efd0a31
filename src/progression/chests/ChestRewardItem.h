#pragma once
#include "data/items/ItemKinds.h"
#include "engine/scene/Component.h"

class CrateRewardsAudioPlayer;
class UniqueId;
namespace Engine {
class Image;
class Label;
class Slider;
class Sprite;
class Tweener;
} // namespace Engine

/// The bounce of a card's progress bar, with a tick for each card counted.
class ChestRewardProgressBar final : public Engine::Component {
    ENGINE_COMPONENT(ChestRewardProgressBar)

public:
    /// Nothing for no bounce.
    void StartAnimation(float delay, int bounceTimes, Ref<CrateRewardsAudioPlayer> audioPlayer);
    /// Each bounce calls it.
    void OnAnimationStarted() { ++_bounceTimes; }
    int BounceTimes() const { return _bounceTimes; }

private:
    Routine Bounce(float delay, Ref<CrateRewardsAudioPlayer> audioPlayer);

    int _bounceTimes = 0;
    int _totalBounceTimes = 0;
    Ref<Engine::Tweener> _animator;
};

/// One reward of an opening, shown large: what it is, how many, and how far the player now is toward the next upgrade.
/// It reads the inventory after the reward was applied, so it counts from the current amount less the reward.
class ChestRewardItem final : public Engine::Component {
    ENGINE_COMPONENT(ChestRewardItem)

public:
    /// `rewardType` is "soft", "hard", "weapon", "char" or "consumable".
    void SetupItem(Ref<ChestRewardItem> rewardItem, const std::string& rewardType, Ref<Engine::Sprite> icon, int amount,
                   const std::string& title, bool isNew, UniqueId itemId);
    void AnimateProgressBar(float delay, float duration);
    void FinishCurrentAnimation();
    void SetupProgressBar(int fromValue, int toValue, int maxValue, bool isSoft, bool isHard, bool isMaxedOut);
    void SetRarityAndCategory(Rarity rarity, WeaponCategory category);

    Ref<Engine::SceneObject> Description() const { return _description; }
    Ref<Engine::SceneObject> NewHighlight() const { return _newHighlight; }
    Ref<Engine::SceneObject> Outline() const { return _outline; }
    int FromValue() const { return _fromValue; }
    int ToValue() const { return _toValue; }
    int MaxValue() const { return _maxValue; }

private:
    template <class Item> void SetupOwned(const std::shared_ptr<Item>& owned, int amount);
    Routine ProgressRoutine(float delay, float duration);
    void ShowCount(float fraction);

    Ref<Engine::SceneObject> _description, _progressBar, _upgradeArrow, _upgradeAvailable, _maxedOut;
    Ref<Engine::SceneObject> _softProgressIcon, _hardProgressIcon, _newTag, _newHighlight, _outline;
    Ref<Engine::Slider> _progressSlider;
    Ref<Engine::Label> _progressLabel, _rewardTitle, _rewardCount, _currencyRewardCount;
    Ref<Engine::Image> _consumableIcon, _softIcon, _hardIcon, _weaponIcon, _charIcon;
    /// Shown for the cards of items.
    Ref<Engine::SceneObject> _characterInfoPanel;
    Ref<ChestRewardProgressBar> _rewardProgressBar;
    Ref<Engine::Image> _rarityBorder, _bgBig, _bgSmall, _levelInside, _levelOutline, _nameInside, _nameOutline,
        _categoryIcon;
    std::vector<Ref<Engine::Image>> _rarityGlows;
    Ref<Engine::Label> _categoryTitle, _level, _title, _rarity;
    Ref<Engine::Image> _rarityBg, _glow;
    Ref<Engine::SceneObject> _itemCount, _currencyCount;
    Ref<CrateRewardsAudioPlayer> audioPlayer;
    /// The intro of a new item and of any other.
    Ref<Engine::Tweener> _introNew, _introOld;

    int _fromValue = 0, _toValue = 0, _maxValue = 0;
    bool _isMaxedOut = false, _isNew = false;
};

/// One line of the report at the end of an opening.
class CrateReportElement final : public Engine::Component {
    ENGINE_COMPONENT(CrateReportElement)

public:
    void Setup(const std::string& rewardType, const std::string& quantity, Ref<Engine::Sprite> icon, Rarity rarity,
               const std::string& title, int level, bool isNew);
    /// Its appearance, which the opening window starts.
    Ref<Engine::Tweener> Animator() const { return _animator; }

private:
    Ref<Engine::Label> _quantity, _softQuantity;
    Ref<Engine::Image> _consumableIcon, _softIcon, _hardIcon, _charIcon, _weaponIcon;
    Ref<Engine::SceneObject> _newTag, _quantityGroup, _itemGroup;
    Ref<Engine::Tweener> _animator;
    Ref<Engine::Image> _rarityBorder, _bgBig, _bgSmall, _levelInside, _levelOutline, _nameInside, _nameOutline;
    Ref<Engine::Label> _level, _title;
    Ref<Engine::Image> _glow;
};
