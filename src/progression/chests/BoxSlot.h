#pragma once
#include "base/DateTime.h"
#include "engine/math/Curve.h"
#include "presentation/shell/UiTypes.h"

class BoxInfoPopup;
class ChestDataItem;
class CrateAnimator;

/// One chest slot of the home screen: empty, idle, queued behind another chest, unlocking, or ready. A tap opens a
/// ready chest and shows any other in the chest popup, which starts, queues or buys off its timer.
class BoxSlot final : public Engine::Component {
    ENGINE_COMPONENT(BoxSlot)

public:
    using Chest = std::shared_ptr<ChestDataItem>;

    void OnClick();
    void ShowRewardedAd();
    void OpenChest();
    void StartUnlockingChest();
    void UnlockChestNow();
    Routine OpenChestRoutine(Chest chest);
    Routine UnlockNowRoutine(Chest chest);
    void RefreshState();
    void ChestChanged(const Chest& chest);
    void ChestSlotHighlight(int slot);
    void EndingDateChanged(DateTime date);

    int SlotIndex() const { return _slotIndex; }
    /// "Empty", "Arriving" (a newly won chest on its way in), "Idle", "Queued", "Unlocking" or "Ready".
    std::string Look() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void Reset();
    void UpdateChest();
    void ShowModel();
    void DestroyModel();
    void SetModelAngle(float angle);
    void Spin();
    void ShowTutorialStep(bool cratesTutorialFinished, bool popupShown);
    bool PopupShownForMe() const;
    Routine GetBoxAnimation();
    Routine ClosePopupWhenOnTop();
    /// Goes to the chest screen, which runs `opening` once it shows.
    void ShowChestScreen(Routine (BoxSlot::*opening)(Chest));
    void CompleteTutorialStep();
    int UnlockNowCost() const;

    Ref<Engine::SceneObject> _empty, _idle, _opening, _ready;
    Ref<Engine::SceneObject> _boxImage, _boxSlot, _idleQueue, _idleQueued, _idleOpen;
    Ref<Engine::Label> _timeToOpen, _timeLeft;
    Ref<Engine::SceneObject> _startBoxPosition;
    float _boxAnimationDuration = 0.6f;
    int _slotIndex = 0;
    Ref<Engine::SceneObject> _tapToUnlock;
    Ref<Engine::Label> _openNowCost;
    Ref<LocalizationKey> _openCostFree;
    /// The gem beside the price, which a free opening goes without, so that the time and price fit one line.
    Ref<Engine::SceneObject> _openCostGem;
    float _idleBoxAngle = 0, _receiveBoxAngle = -25, _boxRotationSpeed = 40;
    Ref<Engine::Label> _league, _leagueOpening, _leagueReady;
    Ref<Engine::SceneObject> _tutorialBlock, _tutorial;
    /// Over the arrival's progress from 0 to 1.
    Curve _boxMoveCurve = Curve::EaseInOut(), _boxScaleCurve = Curve::EaseInOut(),
          _boxRotationCurve = Curve::EaseInOut();
    float _fxTime = 0.8f;
    Ref<Engine::SceneObject> _boxFX, _reduceTimePanel;

    Chest _chest;
    Vector2 _initialBoxPos;
    Vector3 _initialBoxScale = Vector3::One;
    Ref<Engine::SceneObject> _boxModel;
    Ref<BoxInfoPopup> _boxInfoPopup;
    bool _chestHighlight = false;
    bool _getBox = false;
    bool _cratesTutorialFinished = false;
    float _spin = 0;
};

/// The row of chest slots.
class Boxes final : public Engine::Component {
    ENGINE_COMPONENT(Boxes)

public:
    /// What the chests are paid with and pay out, as the counters above them show it.
    static int SoftCurrency();
    static int HardCurrency();
    static int Trophies();

private:
    std::vector<Ref<BoxSlot>> _slots;
};
