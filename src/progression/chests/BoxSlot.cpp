/*
 * Shows one chest slot on the screen and handles what the player does with it. OnFrame chooses the
 * look anew from the chest's own state, while hub events only fetch the chest again and hide all
 * the looks, leaving the next frame to show the right one. A tap opens a ready chest or brings up
 * the shared info popup, whose callbacks lead back here. Both ways of opening store a routine on
 * the chest and switch to the chest screen, which runs that routine and takes the reward from the
 * chest. The tutorial steps and the price are settled only after the request has succeeded.
 */
#include "progression/chests/BoxSlot.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/utils/TextFormats.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Math.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/audio/CoreAudioPlayer.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/chests/BoxInfoPopup.h"
#include "progression/chests/ChestStateParameter.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/Responses.h"
#include "services/ads/Ads.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"
#include "services/analytics/StoreEvents.h"
#include "store/CurrencyPopup.h"

using namespace Engine;
namespace Steps = Constants::TutorialSteps;

DESCRIBE(BoxSlot,
         FIELDS(_empty, _idle, _opening, _ready, _boxImage, _boxSlot, _idleQueue, _idleQueued, _idleOpen, _timeToOpen,
                _timeLeft, _startBoxPosition, _boxAnimationDuration, _slotIndex, _tapToUnlock, _openNowCost,
                _openCostFree, _idleBoxAngle, _receiveBoxAngle, _boxRotationSpeed, _league, _leagueOpening),
         FIELDS(_leagueReady, _tutorial, _boxMoveCurve, _boxScaleCurve, _boxRotationCurve, _fxTime),
         OPTIONAL(_tutorialBlock, _boxFX, _reduceTimePanel, _openCostGem), METHODS(OnClick, OpenChest, ShowRewardedAd),
         PROPERTIES(SlotIndex, Look))
DESCRIBE(Boxes, FIELDS(_slots), PROPERTIES(SoftCurrency, HardCurrency, Trophies))

namespace {

constexpr float ArrivalPause = 1;
// How many times its normal size the chest has when its flight into the slot begins.
constexpr float ArrivalScale = 3;

// The feature switch in the game rules, not whether this player has VIP.
bool VipEnabled() {
    return GameCatalog::Rules().featureToggle.vipEnabled;
}

User::ChestInventory& Chests() {
    return App::PrivateUser()->GetChestInventory();
}

bool CratesTutorialFinished() {
    return App::PrivateUser()->Tutorial().IsStepFinished(Steps::MenuFirstCrate, Steps::MenuSecondCrate);
}

void ShowCurrencyPopup(int missing) {
    if (const auto popup = PopupManager::Instance()->ShowScreen<CurrencyPopup>())
        popup->Setup(StorePackData::PackCategory::Hard, missing);
}

// A cost below 1 gives the word for free in capitals, anything else the number: 0 gives the word,
// 12 gives "12".
std::string FreeOr(int cost, const Ref<LocalizationKey>& free) {
    return cost < 1 ? Text::ToUpper(free->GetLocalized()) : ToText(cost);
}

} // namespace

void BoxSlot::OnCreated() {
    const Ref<EventHub> hub = App::GetEventHub();
    hub->ChestSlotChanged.Add(this, &BoxSlot::ChestChanged);
    hub->ChestSlotHighlight.Add(this, &BoxSlot::ChestSlotHighlight);
    hub->OnSynchronizationEvent.Add(this, &BoxSlot::RefreshState);
    hub->VipEndingDateChanged.Add(this, &BoxSlot::EndingDateChanged);
    // The resting place and size are read before any arrival animation can move the image, as both
    // the flight and OnEnabled return to them.
    if (const LayoutRect* rect = LayoutRect::On(*_boxImage)) _initialBoxPos = rect->AnchoredPosition();
    _initialBoxScale = _boxImage->LocalScale();
    SetShown(_tutorial, false);
    _boxInfoPopup = PopupManager::Instance()->GetScreen<BoxInfoPopup>();
    UpdateChest();
    Reset();
}

void BoxSlot::OnDestroyed() {
    // When the application shuts down, the hub may be gone before the slot. Otherwise each handler
    // added in OnCreated has to be removed here.
    if (!App::IsValid() || !App::GetEventHub()) return;
    const Ref<EventHub> hub = App::GetEventHub();
    hub->ChestSlotChanged.Remove(this, &BoxSlot::ChestChanged);
    hub->ChestSlotHighlight.Remove(this, &BoxSlot::ChestSlotHighlight);
    hub->OnSynchronizationEvent.Remove(this, &BoxSlot::RefreshState);
    hub->VipEndingDateChanged.Remove(this, &BoxSlot::EndingDateChanged);
}

void BoxSlot::OnEnabled() {
    // An arrival that is still marked as running starts over when the slot is enabled again.
    // Otherwise an idle chest gets its resting place, size and angle back.
    if (_getBox) {
        _getBox = false;
        StartRoutine(GetBoxAnimation());
    } else if (_chest && !_chest->IsUnlocking() && !_chest->CanOpen()) {
        LayoutRect::Of(*_boxImage).SetAnchoredPosition(_initialBoxPos);
        _boxImage->SetLocalScale(_initialBoxScale);
        SetModelAngle(_idleBoxAngle);
    }
}

void BoxSlot::UpdateChest() {
    const auto user = App::PrivateUser();
    const Chest chest = user ? user->GetChestInventory().GetChestFromSlot(_slotIndex) : nullptr;
    // A different chest needs a different model. ShowModel keeps an existing one, so without this
    // the old chest would stay in view.
    if (chest != _chest) DestroyModel();
    _chest = chest;
}

// OnFrame hides only some of the looks when it shows another, so this has to run whenever the
// chest changes or starts unlocking. For example, the branch for an empty slot does not hide
// _ready.
void BoxSlot::Reset() {
    for (const Ref<SceneObject>& look : {_empty, _idle, _opening, _ready}) SetShown(look, false);
}

void BoxSlot::RefreshState() {
    UpdateChest();
    Reset();
}

void BoxSlot::ChestChanged(const Chest&) {
    RefreshState();
}

void BoxSlot::ChestSlotHighlight(int slot) {
    if (slot == _slotIndex) _chestHighlight = true;
}

// The order of the tests decides: an arriving chest is reported as such before its lock is looked
// at. Time left beyond the chest's own unlock time means it is waiting its turn. With an unlock
// time of 10800 s, 18000 s left is Queued and 9000 s left is Unlocking.
std::string BoxSlot::Look() const {
    if (!_chest) return "Empty";
    if (_getBox) return "Arriving";
    if (_chest->CanOpen()) return "Ready";
    if (!_chest->IsUnlocking()) return "Idle";
    return _chest->RemainingTimeToUnlock().TotalSeconds() > _chest->UnlockTime() ? "Queued" : "Unlocking";
}

// The slots share one info popup, so its being open is not enough; Caller tells which slot it was
// opened for.
bool BoxSlot::PopupShownForMe() const {
    return _boxInfoPopup && _boxInfoPopup->GetObject().ActiveSelf() && _boxInfoPopup->Caller.Get() == this;
}

// Called every frame but builds the model only once, until DestroyModel clears it. A league that
// cannot be found leaves the titles empty.
void BoxSlot::ShowModel() {
    if (_boxModel || !_chest) return;
    _boxModel = _chest->Data()->PlaceModel(_boxSlot);
    if (!_boxModel) return;
    _boxModel->SetLocalRotation(Quaternion::Identity);
    const Ref<LeagueData> league = GameCatalog::Get().FindLeague(_chest->league);
    const std::string title = league ? Text::ToUpper(league->Title()) : "";
    SetShown(_league, true);
    for (const Ref<Label>& label : {_league, _leagueOpening, _leagueReady}) SetText(label, title);
}

void BoxSlot::DestroyModel() {
    if (_boxModel) Engine::Destroy(Ref<Object>(_boxModel));
    _boxModel = nullptr;
    SetShown(_league, false);
}

void BoxSlot::SetModelAngle(float angle) {
    // Restarts the rocking, so the next Spin begins from near the upright position.
    _spin = 0;
    if (_boxModel) _boxModel->SetLocalEulerAngles({0, 0, angle});
}

/// The model rocks gently while the chest unlocks or waits to be opened.
void BoxSlot::Spin() {
    // The speed is in degrees of phase a second and the swing is 6 degrees to either side. At a
    // speed of 90 the model reaches 6 degrees after 1 s and completes a cycle in 4 s.
    _spin += Time::Delta() * _boxRotationSpeed * Math::DegreesToRadians;
    if (_boxModel) _boxModel->SetLocalEulerAngles({0, 0, std::sin(_spin) * 6});
}

void BoxSlot::ShowTutorialStep(bool cratesTutorialFinished, bool popupShown) {
    // The block is optional; a slot without one takes no part in this step. The hint gives way to
    // an open popup, while the block stays until the tutorial is finished.
    if (!_tutorialBlock) return;
    SetShown(_tutorial, !cratesTutorialFinished && !popupShown);
    SetShown(_tutorialBlock, !cratesTutorialFinished);
}

void BoxSlot::OnFrame() {
    // An empty slot ends here, so everything below can rely on _chest.
    if (!_chest) {
        SetShown(_empty, true);
        SetShown(_boxImage, false);
        DestroyModel();
        if (_tutorialBlock) {
            SetShown(_tutorialBlock, false);
            SetShown(_tutorial, false);
        }
        return;
    }
    SetShown(_boxImage, true);
    ShowModel();
    _cratesTutorialFinished = CratesTutorialFinished();
    const bool popupShown = _boxInfoPopup && _boxInfoPopup->GetObject().ActiveSelf();
    const User::ChestInventory& chests = Chests();

    if (_chest->IsUnlocking() || _chest->CanOpen()) {
        const TimeSpan remaining = _chest->RemainingTimeToUnlock();
        // Queued behind another chest: it looks idle and shows its own full unlock time, not the
        // longer wait that includes its turn.
        if (_chest->IsUnlocking() && remaining.TotalSeconds() > _chest->UnlockTime()) {
            ShowTutorialStep(_cratesTutorialFinished, popupShown);
            SetModelAngle(_idleBoxAngle);
            SetShown(_empty, false);
            SetShown(_idle, true);
            SetShown(_league, true);
            SetShown(_idleQueued, VipEnabled());
            SetShown(_idleQueue, false);
            SetShown(_idleOpen, !VipEnabled());
            SetText(_timeToOpen, Utils::FormatTimeSpanShorter(TimeSpan::FromSeconds(_chest->UnlockTime())));
        } else if (_chest->IsUnlocking()) {
            Spin();
            SetShown(_idle, false);
            // The unlocking and ready looks carry the league title themselves, clear of the video button.
            SetShown(_league, false);
            SetShown(_opening, true);
            const bool online = App::PrivateUser()->Tutorial().IsStepFinished(Steps::BattleOnline);
            SetShown(_reduceTimePanel, _chest->avaiableAdAccelerations >= 1 && online);
            SetText(_timeLeft, Utils::FormatTimeSpanShorter(remaining));
            // A tutorial chest is always free to open; for others the price follows from the time
            // left.
            const int cost =
                _chest->Type() == ChestType::Tutorial ? 0 : App::PrivateUser()->GetSkipDeliveryCost(remaining);
            SetText(_openNowCost, FreeOr(cost, _openCostFree));
            SetShown(_openCostGem, cost >= 1);
            ShowTutorialStep(_cratesTutorialFinished, popupShown);
        }
        // A separate test, not an else, so a chest that has become openable shows the ready look
        // even if it still counts as unlocking.
        if (_chest->CanOpen()) {
            SetShown(_tutorial, _chestHighlight || (_tutorialBlock && !_cratesTutorialFinished && !popupShown));
            if (_tutorialBlock) SetShown(_tutorialBlock, !_cratesTutorialFinished);
            Spin();
            SetShown(_opening, false);
            SetShown(_league, false);
            SetShown(_ready, true);
            // The popup offers to start or buy off a timer that has now run out, so it is closed
            // if it belongs to this slot.
            if (PopupShownForMe()) PopupManager::Instance()->Back();
        }
        return;
    }

    if (_chest->IsNew()) {
        // Cleared before the routine starts, so the arrival plays once and not again on the next
        // frame.
        _chest->SetIsNew(false);
        StartRoutine(GetBoxAnimation());
    }
    if (_tutorialBlock) SetShown(_tutorialBlock, !_cratesTutorialFinished);
    if (_getBox) {
        // The league's title waits for the chest to land: in flight the chest passes over where it stands.
        SetShown(_league, false);
        // Leaving here also keeps SetModelAngle below from overriding the turn that
        // GetBoxAnimation gives the model.
        return SetShown(_empty, true);
    }
    // While the tutorial runs and no popup is open, the hint is always on. Otherwise it shows only
    // if this slot was highlighted.
    SetShown(_tutorial, _cratesTutorialFinished || popupShown ? _chestHighlight : true);
    SetModelAngle(_idleBoxAngle);
    SetShown(_empty, false);
    SetShown(_idle, true);
    SetShown(_league, true);
    SetShown(_idleQueued, false);
    // With VIP enabled, one unlocking chest offers the queue and two show _idleOpen. With it
    // disabled there is no queue, so any unlocking chest shows _idleOpen.
    const int unlocking = chests.UnlockingChestAmount();
    SetShown(_idleQueue, unlocking == 1 && VipEnabled());
    SetShown(_idleOpen, (!VipEnabled() && chests.HasUnlockingChest()) || unlocking == 2);
    SetText(_timeToOpen, Utils::FormatTimeSpanShorter(_chest->RemainingTimeToUnlock()));
    SetShown(_tapToUnlock, !chests.HasUnlockingChest());
}

// Flies a new chest into the slot. _getBox stays true throughout, which makes OnFrame keep the
// empty look behind the chest.
Routine BoxSlot::GetBoxAnimation() {
    Reset();
    _getBox = true;
    // Runs however the routine ends, so the slot cannot stay marked as arriving. The slot may be
    // gone by then, hence the test.
    const ScopeExit done{[self = Ref(this)] {
        if (!self) return;
        self->_getBox = false;
        self->Reset();
    }};
    SetShown(_boxSlot, false);
    co_await Seconds{ArrivalPause};
    SetShown(_boxSlot, true);
    LayoutRect& rect = LayoutRect::Of(*_boxImage);
    const Vector3 big = _initialBoxScale * ArrivalScale;
    _boxImage->SetLocalScale(big);
    // Placed by its world position, then read back as an anchored one, so that the flight starts
    // and ends in the same coordinates.
    _boxImage->SetPosition(_startBoxPosition->Position());
    const Vector2 start = rect.AnchoredPosition();
    bool effect = false;
    for (float t = 0; t <= 1;) {
        // t is the share of the duration: with 0.5 s and frames of 0.1 s it grows by 0.2 a frame.
        // A curve value of 0 gives the starting pose, 1 the resting one.
        t += Time::Delta() / _boxAnimationDuration;
        const float move = _boxMoveCurve.Evaluate(t), scale = _boxScaleCurve.Evaluate(t);
        const float turn = _boxRotationCurve.Evaluate(t);
        rect.SetAnchoredPosition(start * (1 - move) + _initialBoxPos * move);
        _boxImage->SetLocalScale(big * (1 - scale) + _initialBoxScale * scale);
        if (_boxModel) _boxModel->SetLocalEulerAngles({0, 0, _receiveBoxAngle * (1 - turn) + _idleBoxAngle * turn});
        // The flag lets the effect start only once, on the first frame past _fxTime.
        if (t > _fxTime && !effect && _boxFX) {
            effect = true;
            SetShown(_boxFX, true);
            if (const Ref<Tweener> burst = _boxFX->GetComponent<Tweener>()) burst->Replay();
        }
        co_await NextFrame{};
    }
    // The last step can pass 1 and a curve need not end exactly there, so the resting pose is set
    // outright.
    rect.SetAnchoredPosition(_initialBoxPos);
    _boxImage->SetLocalScale(_initialBoxScale);
}

// A ready chest opens without a popup. For any other the popup gets this slot as its Caller, by
// which PopupShownForMe later recognises it.
void BoxSlot::OnClick() {
    if (!_chest) return;
    _chestHighlight = false;
    if (_chest->CanOpen()) return OpenChest();
    const Ref<BoxInfoPopup> popup = PopupManager::Instance()->ShowScreen<BoxInfoPopup>();
    if (!popup) return;
    popup->Set(_slotIndex);
    popup->Caller = Ref<Component>(this);
    // The popup keeps these callbacks and may outlive the slot, so they hold a Ref and test it.
    popup->UnlockNow = [slot = Ref(this)] {
        if (slot) slot->UnlockChestNow();
    };
    popup->StartUnlocking = [slot = Ref(this)] {
        if (slot) slot->StartUnlockingChest();
    };
}

void BoxSlot::ShowRewardedAd() {
    Analytics::PressedVideoRewardButton();
    CoreAudioPlayer::MuteAll();
    // The chest can change or run out of accelerations while the video plays, so all is checked
    // again here. The sound returns in every case, even if the video was not displayed.
    const auto done = [slot = Ref(this)](bool displayed) {
        CoreAudioPlayer::UnmuteAll();
        if (!slot || !displayed || !slot->_chest || slot->_chest->avaiableAdAccelerations < 1) return;
        slot->_chest->AccelerateWithAd();
        slot->UpdateChest();
        App::MetagameClient()->ApplyAdsReduceTime(slot->_slotIndex);
    };
    // The callback restores the sound after a video; when none could be started, it has to be done
    // here.
    if (!Vexlo::Modules::Ads::Show(Vexlo::Modules::Ad::Video, "AdsReduceCrateTime30min", done))
        CoreAudioPlayer::UnmuteAll();
}

void BoxSlot::OpenChest() {
    if (!_chest || Chests().IsOpeningChest()) return;
    ShowChestScreen(&BoxSlot::OpenChestRoutine);
}

// Both callers have checked _chest. The parameter carries no reward, which is what makes the chest
// screen run openRoutine and shake the chest until it ends.
void BoxSlot::ShowChestScreen(Routine (BoxSlot::*opening)(Chest)) {
    _chest->openRoutine = [slot = Ref(this), opening](Chest chest) { return ((*slot).*opening)(std::move(chest)); };
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(nullptr, _chest));
}

// Holds its own pointer to the chest, because a refresh may replace _chest while the request runs.
// On failure it leaves the chest's reward as it was, and the chest screen goes back if there is
// none.
Routine BoxSlot::OpenChestRoutine(Chest chest) {
    const Analytics::CurrencyScope contexts("OpenChest");
    chest->isOpening = true;
    // Clears the mark on every way out, including the early return after a failed request.
    const ScopeExit clear{[chest] { chest->isOpening = false; }};
    const auto task = Chests().OpenChestSlot(_slotIndex);
    co_await task;
    if (task->IsFaulted() || task->IsCancelled() || !task->Result()) co_return;
    CompleteTutorialStep();
    chest->reward = task->Result()->reward;
}

void BoxSlot::StartUnlockingChest() {
    Chests().StartUnlockingChestSlot(_slotIndex);
    UpdateChest();
    Reset();
}

int BoxSlot::UnlockNowCost() const {
    return _chest ? _chest->UnlockNowCost() : 0;
}

void BoxSlot::UnlockChestNow() {
    // The popup may have been open for a while, so the chest is fetched again before it is priced.
    UpdateChest();
    if (!_chest) return;
    // The one guard against two openings at once holds here as for a ready chest.
    if (Chests().IsOpeningChest()) return;
    const int cost = UnlockNowCost();
    const auto user = App::PrivateUser();
    // The popup is told only what is missing: a cost of 30 with 12 in hand asks for 18.
    if (!user->Wallet().HasEnoughHardCurrency(cost)) return ShowCurrencyPopup(cost - user->HardCurrency());
    PopupManager::Instance()->Back();
    ShowChestScreen(&BoxSlot::UnlockNowRoutine);
}

Routine BoxSlot::UnlockNowRoutine(Chest chest) {
    const Analytics::CurrencyScope contexts("OpenChest");
    chest->isOpening = true;
    const ScopeExit clear{[chest] { chest->isOpening = false; }};
    // Worked out again as the request starts; the same figure is then sent and debited, so the two
    // cannot differ.
    const int cost = chest->UnlockNowCost();
    const auto task = Chests().UnlockChestSlot(_slotIndex, cost);
    co_await task;
    if (task->IsFaulted() || task->IsCancelled() || !task->Result()) co_return;
    CompleteTutorialStep();
    chest->reward = task->Result()->reward;
    // Comes after the check of the result, so a failed request costs nothing.
    App::PrivateUser()->Wallet().DebitHardCurrency(cost);
}

// Finishes at most one step for each opening: the first opened chest ends the first step, the next
// one the second, and later ones change nothing.
void BoxSlot::CompleteTutorialStep() {
    User::TutorialProfile& tutorial = App::PrivateUser()->Tutorial();
    if (!tutorial.IsStepFinished(Steps::MenuFirstCrate))
        tutorial.FinishTutorialStep(Steps::MenuFirstCrate, true);
    else if (!tutorial.IsStepFinished(Steps::MenuSecondCrate))
        tutorial.FinishTutorialStep(Steps::MenuSecondCrate, true);
}

// Gaining VIP makes this slot's popup out of date, so it is closed; popups opened for other slots
// are left to them.
void BoxSlot::EndingDateChanged(DateTime) {
    if (App::PrivateUser()->HasVip() && PopupShownForMe() && GetObject().ActiveInHierarchy())
        StartRoutine(ClosePopupWhenOnTop());
}

Routine BoxSlot::ClosePopupWhenOnTop() {
    while (PopupManager::Instance()->Top() != Ref<PopupWindow>(_boxInfoPopup)) co_await NextFrame{};
    // Reached only once the chest popup is on top, so Back() does not close another window lying
    // over it.
    PopupManager::Instance()->Back();
}

// These three give 0 while no user is loaded, so the display needs no check of its own.
int Boxes::SoftCurrency() {
    return App::PrivateUser() ? App::PrivateUser()->SoftCurrency() : 0;
}

int Boxes::HardCurrency() {
    return App::PrivateUser() ? App::PrivateUser()->HardCurrency() : 0;
}

int Boxes::Trophies() {
    return App::PrivateUser() ? App::PrivateUser()->Trophies() : 0;
}
