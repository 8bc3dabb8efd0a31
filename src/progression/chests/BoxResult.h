/*
 * Declares the window's state machine and the data it passes between its phases. Two enums say
 * where the opening stands, and OnTap reads both to decide whether a tap skips a step or asks for
 * the next card. The phases are routines that talk only through the shared private fields, so
 * whoever changes _currentAnimationState also decides which of them may go on.
 */
#pragma once
#include "core/UniqueId.h"
#include "data/items/ItemKinds.h"
#include "engine/scene/SceneEvent.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

class ChestDataItem;
class ItemData;
class ChestRewardItem;
class CrateAnimator;
class CrateOpeningAudioPlayer;
class CrateReportElement;
class Remove3dModelOnCardShown;
struct Reward;
namespace Engine {
class Label;
class Sprite;
class Tweener;
} // namespace Engine

/// The window of the chest opening. It shakes the chest while the request for it runs, opens it, deals one card a
/// tap, then lists everything received; without a chest it only deals the cards. The profile already holds the
/// reward when the first card shows.
class BoxResult final : public WindowBase {
    ENGINE_COMPONENT(BoxResult)

public:
    // Idle stands both for rest and for the moment between two phases: a phase reports its end by
    // returning to it.
    enum class AnimationCurrentState { Idle, Waiting, Intro, Looping, Outro };
    // Matters only within Looping: Animating makes a tap finish the card, Ended lets it deal the
    // next.
    enum class AnimationLoopSubState { Idle, Animating, Ended };

    // One row of the closing report. The quantity is ready-made text, and a currency row keeps
    // level 0.
    struct ReportElementData {
        DESCRIBED(ReportElementData)
        std::string rewardType, quantity;
        Ref<Engine::Sprite> icon;
        Rarity rarity = Rarity::common;
        std::string title;
        int level = 0;
    };

    void OnTap();
    void PerformBack();
    void Skip_Intro();
    void Skip_Loop();
    void Reset();

    AnimationCurrentState CurrentAnimationState() const { return _currentAnimationState; }
    // Counted in SetupReward; it does not go down as cards are dealt.
    int TotalRewards() const { return _totalRewards; }
    int RewardsLeft() const;

protected:
    void Init() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) override;

private:
    // What one dealt card shows. The amount is the raw number, unlike the text in
    // ReportElementData, and a currency card has a default itemId.
    struct Card {
        std::string rewardType;
        Ref<Engine::Sprite> icon;
        int amount = 0;
        std::string title;
        bool isNew = false;
        UniqueId itemId;
    };

    Routine ShowResultProcess(std::shared_ptr<Reward> reward, std::shared_ptr<ChestDataItem> chest);
    void SetupReward(std::shared_ptr<Reward> reward);
    void SetupChest();
    void DestroyModel();
    Routine Anim_Waiting();
    Routine Anim_Intro();
    Routine Anim_Looping(std::shared_ptr<Reward> reward);
    Routine Anim_SingleLoop(Card card);
    Routine Anim_Outro();
    Routine ShiftRewardItemLeft(Ref<ChestRewardItem> card);
    Routine ShowCountLater(int count);
    void ShiftRewardItemsLeft();
    std::vector<Card> CardsOf(const Reward& reward, std::vector<ReportElementData>& report) const;
    void ShowCounter(int count, bool bounce);

    Ref<Engine::SceneObject> _boxSlot, _crateReportElementsContainer, _rewardContainer, _rewardContainerNoChest;
    Ref<ChestRewardItem> _itemInfo;
    Ref<Engine::SceneObject> _rewardsLeft, _itemsReport;
    Ref<CrateReportElement> _itemsReportElementTemplate;
    Ref<Engine::SceneObject> _chestShadow;
    Ref<Engine::Label> _rewardsLeftLabel, _newTagText;
    /// The chest's drop into view, and the counter's bounce.
    Ref<Engine::Tweener> _boxContainerAnimator, _rewardsLeftBounce;
    // Raised once the cards and, with a chest, the report are over; not raised when the request
    // brings no reward.
    SceneEvent<> _endRewards;
    Ref<LocalizationKey> _localizationKey_New; // NOLINT(readability-identifier-naming): the design's name
    Ref<ItemData> _softCurrency, _hardCurrency;
    /// How far a dealt card moves aside, in layout units.
    float _shiftDistance = 300;

    // Set by OnTap and cleared by whoever waits for it.
    bool _tapped = false;
    std::string _isNewText;
    bool isNew = false;
    int _rewardItemIndex = 0;
    int _rewardsShownLeft = 0;
    // Runs parallel to _rewardsDatas: the same index means the same reward.
    std::vector<bool> _reportElementIsNew;
    Ref<Engine::SceneObject> _boxModel;
    Ref<CrateAnimator> _modelAnimator;
    // _shiftRewardItemsLeft holds only the routine started last, though each dealt card has its
    // own.
    RoutineHandle _animIntro, _animWaiting, _animLooping, _animSingleLoop, _animOutro, _shiftRewardItemsLeft;
    std::vector<ReportElementData> _rewardsDatas;
    // Null from the start of an opening until its reward is known.
    std::shared_ptr<Reward> _reward;
    // Null when rewards are dealt without a chest, which also selects the other card container and
    // drops the report.
    std::shared_ptr<ChestDataItem> _chest;
    AnimationCurrentState _currentAnimationState = AnimationCurrentState::Idle;
    AnimationLoopSubState _currentAnimationLoopSubState = AnimationLoopSubState::Idle;
    std::vector<Ref<Engine::Tweener>> _tweeners;
    std::vector<Ref<CrateReportElement>> _reportElements;
    Ref<CrateOpeningAudioPlayer> audioPlayer;
    int _totalRewards = 0;
    std::vector<Ref<ChestRewardItem>> _itemInfoInstances;
    // Tells the running shift loops to jump to their end.
    bool _speedUpShiftLeft = false;
};
ENUM_NAMES(BoxResult::AnimationCurrentState, Idle, Waiting, Intro, Looping, Outro)
