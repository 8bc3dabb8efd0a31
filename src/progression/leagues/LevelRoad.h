#pragma once
#include "core/StateParameter.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

class GameRewardData;
class TextFieldIncrementor;
namespace Engine {
class Slider;
}

/// One rank on the rank road: its number, badge and the gems that reaching it gives.
class LevelItemOnRoad final : public Engine::Component {
    ENGINE_COMPONENT(LevelItemOnRoad)

public:
    void Setup(int level);
    void AnimateLevelUp();
    /// The end of the level-up animation: the gems fly off.
    void FinishedAnimation();
    int Rank() const { return _rank; }
    bool LevelledUp() const { return _levelledUp; }

private:
    Routine LevelUpAnimation();

    Ref<Engine::SceneObject> _unlockGroup;
    Ref<Engine::Label> _levelBgText;
    Ref<Engine::Image> _rankIcon;
    Ref<Engine::Label> _hcReward;
    Ref<Engine::Tweener> _animator;
    /// Parts of the node that the road leaves as the template has them.
    Ref<Engine::SceneObject> _weapons, _level, _levelBg;
    std::vector<Ref<Engine::Label>> _weaponNames;
    Ref<Engine::Label> _unlockTier;
    Ref<LocalizationKey> _unlockTierKey;
    int _hcRewardForLevel = 0;
    int _rank = 0;
    bool _levelledUp = false;
};

/// The road of ranks: a node for each, along a bar that stands at the player's rank and the way to the next.
class LevelRoadScreen final : public WindowBase {
    ENGINE_COMPONENT(LevelRoadScreen)

public:
    class LevelUpStateParam final : public Framework::IStateParameter {
    public:
        LevelUpStateParam(int level, Ref<GameRewardData> reward) : Level(level), Reward(reward) {}
        int Level;
        Ref<GameRewardData> Reward;
    };

    void CreateLevels();
    void CheckTutorialIndicator();
    Routine LevelUpAnimation(int from, int to);
    float BarValue() const;
    const std::string& XpText() const;
    /// The rank-up banner is up.
    bool LevelUpShown() const;

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void Show() override;
    void RefreshState() override;

private:
    float Position() const;

    Ref<Engine::Label> _xp;
    Ref<LevelItemOnRoad> _levelItemTemplate;
    Ref<Engine::Slider> _xpSlider;
    Ref<Engine::LayoutRect> _contentRect;
    Ref<Engine::SceneObject> _levelUp, _tutorialBlocker;
    bool _isSet = false;
    Ref<Engine::LayoutRect> _sliderRect;
    std::vector<Ref<LevelItemOnRoad>> _levels;
};

/// Opens the rank road a moment after the player ranks up.
class RankUpController final : public Engine::Component {
    ENGINE_COMPONENT(RankUpController)

public:
    void Refresh();
    void Setup(int rank, Ref<GameRewardData> reward);

    void OnCreated() override;
    void OnStarted() override { Refresh(); }
    void OnDestroyed() override;

private:
    /// Home is shown, no screen is on its way, and no league's news waits to be shown.
    static bool IsHomeAtRest();
    Routine DelayedSetup(Ref<GameRewardData> reward);

    float _delay = 1;
};

/// Opens the rank road a moment after the player levels up.
class LevelUpController final : public Engine::Component {
    ENGINE_COMPONENT(LevelUpController)

public:
    void Setup(int level, Ref<GameRewardData> reward);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    Routine DelayedSetup(int level, Ref<GameRewardData> reward, float delay);

    float delay = 1;
};

/// The old and new rank badges, with the rank's reward.
class RankUpPopup final : public PopupWindow {
    ENGINE_COMPONENT(RankUpPopup)

public:
    void Show(Ref<GameRewardData> reward);
    void DisplayReward();
    void EnableBackButton() { _backButtonEnabled = true; }
    void GoBack();
    void SetupSingleReward(int quantity, Ref<Engine::SceneObject> group, Ref<TextFieldIncrementor> text);

private:
    using PopupWindow::Show;
    /// What its animation does: the reward, then the way out.
    Routine Present();

    Ref<Engine::Image> _oldRank, _newRank;
    Ref<TextFieldIncrementor> _textSoft, _textHard;
    Ref<Engine::SceneObject> _soft, _hard;
    Ref<GameRewardData> _reward;
    bool _backButtonEnabled = false;
    float _rewardDelay = 0.6f, _backDelay = 0.6f;
};
