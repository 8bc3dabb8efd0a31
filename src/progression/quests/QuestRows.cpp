/*
 * Draws the parts of the quest popup: a quest slot, a locked slot and the quest crate. Each Setup
 * chooses one of several looks from the data it is given and can be called again on the same
 * object. Waiting, delayed loading covers and the running bar are routines that go on after the
 * call returns. When a countdown ends or a full crate is tapped, control goes to the
 * QuestsManager.
 */
#include "progression/quests/QuestRows.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/utils/TextFormats.h"
#include "data/QuestData.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Math.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/shell/UiKit.h"
#include "progression/chests/ChestProps.h"
#include "progression/quests/QuestsManager.h"

using namespace Engine;

DESCRIBE(QuestListItem,
         FIELDS(_normalContentBg, _vipContentBg, _normalEmptyBg, _vipEmptyBg, _title, _icon, _description, _rewardLabel,
                _rewardSoftValue, _rewardHardValue, _rewardQuestPointsValue, _rewardHeroesValue, _rewardWeaponsValue,
                _rewardConsumablesValue, _progressBarText, _countdownText, _rewardSoft, _rewardHard, _rewardPoints,
                _rewardHeroes, _rewardWeapons, _rewardConsumables),
         FIELDS(_progressBar, _progressBarFill, _completeButton, _questContent, _countdownView, _skipButton, _loading,
                _blockInput, _claimFeedback, _claimButton, _textColorCommon, _textColorVip, _questPreferredHeight,
                _emptyQuestPreferredHeight, _nextQuestLabel, _countDownClock, _nextQuestKey, _nextVipQuestKey),
         PROPERTIES(CurrentIndex, Look))
DESCRIBE(QuestListBlocked,
         FIELDS(_blockedQuestText, _blockedQuestLocalization, _vipOnlyLocalization, _border, _textColorCommon,
                _textColorVip, _borderColorCommon, _borderColorVip),
         PROPERTIES(Text))
DESCRIBE(QuestListChest,
         FIELDS(_chestName, _progressBarText, _progressBarFill, _completeButton, _completeLabel, _blockInput, _loading,
                _glow, _boxSlot, _filledFeedback, _fillTime),
         OPTIONAL(QuestsManager), PROPERTIES(Fill))
DESCRIBE(QuestCrateReferences, FIELDS(cap, effects))

namespace {

constexpr float LeastFill = 0.06f;
constexpr float LoadingFadeDelay = 2;
constexpr float FeedbackLinger = 0.1f;
constexpr float ModelYaw = 22;

/// A sliver shows that something has begun.
float FillOf(float ratio) {
    // No progress leaves the bar empty, while a ratio of 0.02 is drawn as 0.06. There is no upper
    // limit here, so callers must keep the ratio at 1 or less.
    if (ratio <= 0) return 0;
    return std::max(ratio, LeastFill);
}

void SetFill(const Ref<LayoutRect>& fill, float ratio) {
    if (fill) fill->SetAnchorMax({FillOf(ratio), fill->AnchorMax().y});
}

/// Rows of 3, 4, and 5 or 6 rewards.
float RowHeightFor(int rewards) {
    if (rewards <= 3) return 300;
    if (rewards == 4) return 356;
    return 412;
}

Routine PlayFeedback(Ref<SceneObject> feedback) {
    if (!feedback) co_return;
    feedback->SetActive(true);
    const Ref<Tweener> tween = feedback->GetComponent<Tweener>();
    if (tween) tween->Replay();
    // The object is checked again after the wait, since it may have been destroyed meanwhile.
    // Without a tween the feedback stays on for just 0.1 seconds.
    co_await Seconds{(tween ? tween->Duration() : 0) + FeedbackLinger};
    if (feedback) feedback->SetActive(false);
}

int Quantity(const std::optional<QuestDynamicReward::Cards>& cards) {
    return cards ? cards->quantity : 0;
}

} // namespace

// ---- A quest slot ----

void QuestListItem::Setup(std::shared_ptr<QuestDataItem> quest, int questIndex, Ref<QuestsManager> manager) {
    // The row shares ownership of the slot, so the countdown can still read it after the caller
    // has let go.
    _current = std::move(quest);
    _currentIndex = questIndex;
    if (manager) _questsManager = manager;
    const QuestDataItem& slot = *_current;
    const bool placeholder = _questsManager && _questsManager->IsPlaceholder(slot);
    const DateTime now = App::UtcNow();
    // Either no lock date or the minimum date means that there is no countdown.
    const bool counting = slot.lockedUntil && *slot.lockedUntil != DateTime::MinValue() && now < *slot.lockedUntil;
    _layoutElement = Ref(&LayoutRect::Of(GetObject()));
    LayoutRect& row = *_layoutElement;

    // The countdown is looked at before the placeholder, because a slot can be both, and the
    // remaining time tells the player more than a loading cover.
    if (counting) {
        _look = "Countdown";
        if (!GetObject().ActiveInHierarchy()) return;
        const bool waitingVip = _questsManager && _questsManager->EmptyVipQuestData() &&
                                slot.GetUniqueId() == _questsManager->EmptyVipQuestData()->GetUniqueId();
        ShowLoading(false, false);
        StartRoutine(CheckCountdown());
        SetShown(_countdownView, true);
        SetShown(_questContent, false);
        SetShown(_vipEmptyBg, waitingVip);
        SetShown(_normalEmptyBg, !waitingVip);
        const Color color = waitingVip ? _textColorVip : _textColorCommon;
        if (_countDownClock) _countDownClock->SetColor(color);
        for (const Ref<Label>& label : {_countdownText, _nextQuestLabel})
            if (label) label->SetColor(color);
        SetText(_nextQuestLabel, Text::ToUpper((waitingVip ? _nextVipQuestKey : _nextQuestKey)->GetLocalized()));
        row.SetHeight(_emptyQuestPreferredHeight);
        return;
    }
    // A placeholder with no countdown running still waits for its quest, so the loading cover is
    // visible at once, without the delay.
    if (placeholder) {
        _look = "Waiting";
        SetShown(_countdownView, false);
        SetShown(_questContent, false);
        SetShown(_normalEmptyBg, true);
        SetShown(_vipEmptyBg, false);
        ShowLoading(true, false);
        row.SetHeight(_emptyQuestPreferredHeight);
        return;
    }

    _look = "Quest";
    ShowLoading(false, false);
    SetShown(_countdownView, false);
    SetShown(_questContent, true);
    const QuestInfo& info = slot.Info();
    const bool isVip = info.IsVip();
    SetShown(_vipContentBg, isVip);
    SetShown(_normalContentBg, !isVip);
    SetText(_title, Text::ToUpper(slot.Data()->Title()));
    const auto description = slot.Data()->Description();
    SetText(_description, description ? description->GetLocalized(info.objective) : "");
    SetSprite(_icon, slot.Data()->Icon());
    const Color ink = isVip ? Color::Black : Color::White;
    for (const Ref<Label>& label : {_title, _description, _rewardLabel})
        if (label) label->SetColor(ink);
    if (_icon) _icon->SetColor(ink);

    // The row may have shown another quest before, so everything optional is hidden first; the
    // steps below switch on only what this quest has.
    for (const Ref<SceneObject>& item : {_rewardSoft, _rewardHard, _rewardPoints, _rewardHeroes, _rewardWeapons,
                                         _rewardConsumables, _completeButton, _progressBar})
        SetShown(item, false);
    // Counts the rewards on show, which then gives the row's height: soft, hard and quest points
    // make 3 and a height of 300, and a fourth kind makes it 356.
    int shown = 0;
    const Reward& reward = info.reward;
    ShowReward(_rewardSoft, _rewardSoftValue, reward.Soft(), ink, shown);
    ShowReward(_rewardHard, _rewardHardValue, reward.Hard(), ink, shown);
    ShowReward(_rewardWeapons, _rewardWeaponsValue, Quantity(info.dynamicReward.weapons), ink, shown);
    ShowReward(_rewardHeroes, _rewardHeroesValue, Quantity(info.dynamicReward.characters), ink, shown);
    ShowReward(_rewardConsumables, _rewardConsumablesValue, Quantity(info.dynamicReward.consumables), ink, shown);
    ShowReward(_rewardPoints, _rewardQuestPointsValue, reward.questChestPoints ? reward.questChestPoints->amount : 0,
               ink, shown);
    row.SetHeight(RowHeightFor(shown));

    const int points = slot.currentQuestPoints, objective = info.objective;
    // An objective of 0 does not count as complete, so it gets an empty bar rather than the claim
    // button. With 5 of 200 points the text reads 5/200, and the bar is drawn at 0.06 instead of
    // 0.025.
    if (points >= objective && objective != 0) {
        SetShown(_completeButton, true);
        SetShown(_skipButton, false);
        SetShown(_progressBar, false);
    } else {
        SetText(_progressBarText, ToText(std::clamp(points, 0, objective)) + "/" + ToText(objective));
        SetShown(_completeButton, false);
        SetShown(_skipButton, true);
        SetShown(_progressBar, true);
        SetFill(_progressBarFill, objective > 0 ? static_cast<float>(points) / static_cast<float>(objective) : 0);
    }
}

void QuestListItem::ShowReward(const Ref<SceneObject>& item, const Ref<Label>& value, int amount, Color color,
                               int& shown) {
    // An amount of 0 or less leaves the item hidden, as Setup left it, and uncounted.
    if (amount <= 0) return;
    SetShown(item, true);
    SetText(value, Utils::FormatNumberSpace(amount));
    if (value) value->SetColor(color);
    ++shown;
}

std::string QuestListItem::Look() const {
    return _look;
}

void QuestListItem::OnEnabled() {
    // The flag is cleared only when a countdown runs out, so a row enabled again in the middle of
    // one starts it afresh.
    if (_isStateCountdown) StartRoutine(CheckCountdown());
}

Routine QuestListItem::CheckCountdown() {
    _isStateCountdown = true;
    // Without a lock date the target is the minimum date, so the first pass ends the countdown at
    // once.
    const DateTime target = _current && _current->lockedUntil ? *_current->lockedUntil : DateTime::MinValue();
    for (;;) {
        // The remaining time is worked out from the clock on each pass instead of being counted
        // down, so late wake-ups do not add up.
        const DateTime now = App::UtcNow();
        if (now >= target) {
            _isStateCountdown = false;
            if (_questsManager) _questsManager->CountDownFinished(_currentIndex);
            co_return;
        }
        SetText(_countdownText, Utils::FormatTimeSpanShorter(target - now));
        co_await Seconds{1};
    }
}

void QuestListItem::ShowLoading(bool active, bool withDelay) {
    SetShown(_loading, active);
    if (!active || !_loading) return;
    // With a delay the object is switched on at once but transparent, so a quick answer is over
    // before anything is seen.
    _loading->SetAlpha(withDelay ? 0 : 1);
    if (withDelay && GetObject().ActiveInHierarchy()) StartRoutine(FadeLoadingIn(LoadingFadeDelay));
}

Routine QuestListItem::FadeLoadingIn(float delay) {
    // The alpha jumps to 1 after the wait. If loading has ended by then, the object is already
    // hidden and the change does not show.
    co_await Seconds{delay};
    if (_loading) _loading->SetAlpha(1);
}

void QuestListItem::BlockInput(bool active) {
    SetShown(_blockInput, active);
}

void QuestListItem::EnableCompleteButton(bool active) {
    if (_claimButton) _claimButton->SetInteractable(active);
}

void QuestListItem::PlayQuestClaimAnimation() {
    if (GetObject().ActiveInHierarchy()) StartRoutine(QuestClaimAnimation());
}

Routine QuestListItem::QuestClaimAnimation() {
    co_await PlayFeedback(_claimFeedback);
}

void QuestListItem::UpdateScrollContentSize() {
    if (!_parentContentSizeFitter) return;
    // Switching the fitter off and on makes it measure the content again, since the row's height
    // depends on the look Setup chose.
    _parentContentSizeFitter->SetEnabled(false);
    _parentContentSizeFitter->SetEnabled(true);
    LayoutRect::InvalidateLayout(GetObject());
}

// ---- A locked slot ----

void QuestListBlocked::Setup(int unlockLevel, bool isVip) {
    // A VIP slot whose rank the player has reached waits for VIP alone; its rank would read as already met.
    const auto player = App::PrivateUser();
    // Rank() is one below the shown rank: at Rank() 6 a VIP slot of rank 7 asks for VIP, while one
    // of rank 9 names the rank. An unlock level of 0, which the popup passes when no rank gives
    // the slot, asks for VIP too.
    const bool vipOnly = isVip && player && !player->HasVip() && player->Rank() + 1 >= unlockLevel;
    SetText(_blockedQuestText,
            vipOnly ? _vipOnlyLocalization->GetLocalized() : _blockedQuestLocalization->GetLocalized(unlockLevel));
    if (_blockedQuestText) _blockedQuestText->SetColor(isVip ? _textColorVip : _textColorCommon);
    if (_border) _border->SetColor(isVip ? _borderColorVip : _borderColorCommon);
}

const std::string& QuestListBlocked::Text() const {
    return _blockedQuestText->Text();
}

// ---- The quest crate ----

float QuestListChest::Fill() const {
    return _progressBarFill ? _progressBarFill->AnchorMax().x : 0;
}

void QuestListChest::Setup(const std::string& chestName, Ref<Sprite>, int currentQuestPoints, int requiredQuestPoints) {
    SetShown(_completeButton, false);
    SetShown(_completeLabel, false);
    SetShown(_glow, false);
    SetText(_chestName, Text::ToUpper(chestName));
    // The model must exist before ShowFull, whose OpenHood does nothing without it.
    CreateChestModel();
    // With 0 of 0 points the crate counts as full, so the division below is not reached.
    if (currentQuestPoints < requiredQuestPoints) {
        SetText(_progressBarText,
                ToText(std::clamp(currentQuestPoints, 0, requiredQuestPoints)) + "/" + ToText(requiredQuestPoints));
        SetFill(_progressBarFill, static_cast<float>(currentQuestPoints) / static_cast<float>(requiredQuestPoints));
        return;
    }
    ShowFull();
    // Points beyond the goal are not shown: 120 of 100 reads 100/100.
    SetText(_progressBarText, ToText(requiredQuestPoints) + "/" + ToText(requiredQuestPoints));
    SetFill(_progressBarFill, 1);
}

void QuestListChest::ShowFull() {
    if (!QuestsManager) QuestsManager = Engine::Scenes::FindComponent<::QuestsManager>();
    OpenHood();
    SetShown(_completeButton, true);
    SetShown(_completeLabel, true);
    SetShown(_glow, true);
    if (!_completeButton) return;
    // ShowFull can run twice for one crate, from Setup and at the end of the bar's run, so the old
    // handler goes first and one tap opens the crate once.
    _completeButton->onClick.Clear();
    _completeButton->onClick.Add(this, [manager = QuestsManager] {
        if (manager) manager->OpenQuestChestProcess();
    });
}

void QuestListChest::CreateChestModel() {
    // The old model is destroyed and its reference cleared first, so repeated Setups do not pile
    // up models and none is left behind when there is no crate.
    if (_boxModel) Engine::Destroy(Ref<Object>(_boxModel));
    _boxModel = nullptr;
    const auto user = App::PrivateUser();
    const auto chest = user ? user->GetQuestList().QuestChest() : nullptr;
    _boxModel = chest ? chest->Data()->PlaceModel(_boxSlot) : nullptr;
    if (!_boxModel) return;
    _boxModel->SetLocalScale(Vector3::One);
    _boxModel->SetLocalEulerAngles({0, 0, -ModelYaw / 4});
}

void QuestListChest::OpenHood() {
    // Sets the animator's Shake flag; an inactive crate, or one without a model, is left as it is.
    if (!GetObject().ActiveInHierarchy() || !_boxModel) return;
    if (const Ref<CrateAnimator> animator = _boxModel->GetComponent<CrateAnimator>()) animator->SetBool("Shake", true);
}

void QuestListChest::ShowLoading(bool active) {
    SetShown(_loading, active);
}

void QuestListChest::BlockInput(bool active) {
    SetShown(_blockInput, active);
}

void QuestListChest::ChestClaimAnimation(int oldQuestPointsAmount, int questPointsReward, int requiredQuestPoints) {
    if (!GetObject().ActiveInHierarchy() || !_boxModel) return;
    // An earlier run is stopped, or two routines would write the same bar and text in turn.
    _barFillRoutine.Stop();
    _barFillRoutine = StartRoutine(BarFillRoutine(oldQuestPointsAmount, questPointsReward, requiredQuestPoints));
}

// Runs bar and text together from the old points to the new. With 80 old points, 30 more and 100
// required, the bar goes from 0.8 to 1 and the text from 80/100 to 100/100; the surplus 10 is cut
// off.
Routine QuestListChest::BarFillRoutine(int old, int reward, int required) {
    const float total = static_cast<float>(required);
    const float newRatio = std::clamp(static_cast<float>(old + reward) / total, 0.0f, 1.0f);
    const float startX = FillOf(static_cast<float>(old) / total), endX = FillOf(newRatio);
    const int newPoints = std::clamp(old + reward, 0, required);
    for (float timer = 0; timer < _fillTime; timer += Time::Delta()) {
        const float fraction = timer / _fillTime;
        if (_progressBarFill)
            _progressBarFill->SetAnchorMax({Math::Lerp(startX, endX, fraction), _progressBarFill->AnchorMax().y});
        const int points =
            static_cast<int>(Math::Lerp(static_cast<float>(old), static_cast<float>(newPoints), fraction));
        SetText(_progressBarText, ToText(points) + "/" + ToText(required));
        co_await NextFrame{};
    }
    // The loop ends before the fraction reaches 1, so the exact end is set here. This also covers
    // a fill time of 0, for which the loop never runs.
    if (_progressBarFill) _progressBarFill->SetAnchorMax({endX, _progressBarFill->AnchorMax().y});
    SetText(_progressBarText, ToText(newPoints) + "/" + ToText(required));
    co_await PlayFeedback(_filledFeedback);
    // Comparing floats for equality works here, because the ratio is exactly 1 when the goal is
    // met and the clamp brings anything above it down to 1.
    if (newRatio == 1) ShowFull();
}
