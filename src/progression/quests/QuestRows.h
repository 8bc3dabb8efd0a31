/*
 * Declares the components that make up the quest list: a quest slot, a slot still blocked by rank,
 * and the quest crate with its progress bar. Data enters through the Setup of each row. The quest
 * slot also keeps its quest and index, so that its owner can read them back and reach its buttons.
 * The quest slot and the crate have separate switches for a busy look and for blocked input.
 * Countdown, claim feedback and bar filling are routines, so they spread over time and do not
 * finish inside the call that starts them.
 */
#pragma once
#include "presentation/shell/UiTypes.h"

class ChestDataItem;
class QuestDataItem;
class QuestsManager;

/// One quest slot: a quest with its rewards and progress, a slot counting down to its next quest, or one that waits
/// for the server to send it.
class QuestListItem : public Engine::Component {
    ENGINE_COMPONENT(QuestListItem)

public:
    // The index is the slot position that the flows of QuestsManager take, so it has to follow the
    // order of the profile's quest slots.
    virtual void Setup(std::shared_ptr<QuestDataItem> quest, int questIndex, Ref<QuestsManager> manager);
    Ref<Engine::Button> ClaimButton() const { return _claimButton; }
    Ref<Engine::Button> SkipButton() const { return _skipButton; }
    // Returns a reference to the row's own pointer, which shows a later quest once the row
    // changes. Copy the shared_ptr to hold on to one quest. It starts out null.
    const std::shared_ptr<QuestDataItem>& Current() const { return _current; }
    // Starts at 0, which is also a real slot index, so the value alone does not show that the row
    // was set up.
    int CurrentIndex() const { return _currentIndex; }
    void ShowLoading(bool active, bool withDelay);
    void BlockInput(bool active);
    void PlayQuestClaimAnimation();
    void EnableCompleteButton(bool active);
    // Only stores the rect; no size changes through this call.
    void SetParentContentSizeFitter(Ref<Engine::LayoutRect> fitter) { _parentContentSizeFitter = fitter; }
    void UpdateScrollContentSize();
    /// "Quest", "Countdown" or "Waiting".
    std::string Look() const;

    void OnEnabled() override;

private:
    Routine CheckCountdown();
    Routine QuestClaimAnimation();
    Routine FadeLoadingIn(float delay);
    // The count comes in by reference, so calls for the different kinds of reward can share one
    // running count.
    void ShowReward(const Ref<Engine::SceneObject>& item, const Ref<Engine::Label>& value, int amount, Color color,
                    int& shown);

    Ref<Engine::SceneObject> _normalContentBg, _vipContentBg, _normalEmptyBg, _vipEmptyBg;
    Ref<Engine::Label> _title;
    Ref<Engine::Image> _icon;
    Ref<Engine::Label> _description, _rewardLabel, _rewardSoftValue, _rewardHardValue, _rewardQuestPointsValue,
        _rewardHeroesValue, _rewardWeaponsValue, _rewardConsumablesValue, _progressBarText, _countdownText;
    Ref<Engine::SceneObject> _rewardSoft, _rewardHard, _rewardPoints, _rewardHeroes, _rewardWeapons, _rewardConsumables;
    Ref<Engine::SceneObject> _progressBar;
    Ref<Engine::LayoutRect> _progressBarFill;
    Ref<Engine::SceneObject> _completeButton, _questContent, _countdownView;
    Ref<Engine::Button> _skipButton;
    Ref<Engine::AlphaGroup> _loading;
    Ref<Engine::SceneObject> _blockInput, _claimFeedback;
    Ref<Engine::Button> _claimButton;
    Color _textColorCommon = Color::White, _textColorVip = Color::Black;
    float _questPreferredHeight = 300, _emptyQuestPreferredHeight = 200;
    Ref<Engine::Label> _nextQuestLabel;
    Ref<Engine::Image> _countDownClock;
    Ref<LocalizationKey> _nextQuestKey, _nextVipQuestKey;

    Ref<QuestsManager> _questsManager;
    Ref<Engine::LayoutRect> _layoutElement;
    bool _isStateCountdown = false;
    Ref<Engine::LayoutRect> _parentContentSizeFitter;
    int _currentIndex = 0;
    std::shared_ptr<QuestDataItem> _current;
    // Starts as one of the words documented at Look, so a row without data already has a valid
    // look.
    std::string _look = "Waiting";
};

/// A slot that a higher rank unlocks.
class QuestListBlocked final : public Engine::Component {
    ENGINE_COMPONENT(QuestListBlocked)

public:
    void Setup(int unlockLevel, bool isVip);
    const std::string& Text() const;

private:
    Ref<Engine::Label> _blockedQuestText;
    Ref<LocalizationKey> _blockedQuestLocalization, _vipOnlyLocalization;
    Ref<Engine::Image> _border;
    Color _textColorCommon, _textColorVip, _borderColorCommon, _borderColorVip;
};

/// The quest crate, filling with the quest points of claimed quests, with its open button once it is full.
class QuestListChest : public Engine::Component {
    ENGINE_COMPONENT(QuestListChest)

public:
    // The points are passed by value, so the row does not follow the chest item by itself: a
    // change of points needs a further call.
    virtual void Setup(const std::string& chestName, Ref<Engine::Sprite> icon, int currentQuestPoints,
                       int requiredQuestPoints);
    void CreateChestModel();
    void OpenHood();
    void ResetHood() {}
    void ShowLoading(bool active);
    void BlockInput(bool active);
    void ChestClaimAnimation(int oldQuestPointsAmount, int questPointsReward, int requiredQuestPoints);
    float Fill() const;

private:
    Routine BarFillRoutine(int oldQuestPointsAmount, int questPointsReward, int requiredQuestPoints);
    void ShowFull();

    Ref<Engine::Label> _chestName, _progressBarText;
    Ref<Engine::LayoutRect> _progressBarFill;
    Ref<Engine::Button> _completeButton;
    Ref<Engine::SceneObject> _completeLabel, _blockInput, _loading, _glow, _boxSlot, _filledFeedback;
    float _fillTime = 0.6f;
    Ref<QuestsManager> QuestsManager;

    RoutineHandle _barFillRoutine;
    Ref<Engine::SceneObject> _boxModel;
};

/// Parts of the quest crate's model, for its own animation.
class QuestCrateReferences final : public Engine::Component {
    ENGINE_COMPONENT(QuestCrateReferences)

public:
    Ref<Engine::SceneObject> Cap() const { return cap; }
    Ref<Engine::SceneObject> Effects() const { return effects; }

private:
    Ref<Engine::SceneObject> cap, effects;
};
