/*
 * Draws the rank road and the popup for a new rank, and opens the road when the event hub reports
 * a rank or level change. The two controllers wait, then go to the LevelRoad state with a
 * LevelUpStateParam; LevelRoadScreen picks it up in ProcessEnterState, shows the road and runs the
 * bar from the old node to the new one. Nodes, slider and profile share one scale: a rank counts
 * from 0, is the index into the rank table and into _levels, and is a whole number on the slider.
 * The nodes are built once, at the first Show, and the animation depends on them being there.
 */
#include "progression/leagues/LevelRoad.h"

#include "app/App.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "data/GameInfo.h"
#include "data/rewards/GameRewardData.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Math.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/ProgressBar.h"
#include "presentation/shell/UiKit.h"
#include "progression/UIRewardAnimation.h"

using namespace Engine;

DESCRIBE(LevelItemOnRoad, FIELDS(_unlockGroup, _levelBgText, _rankIcon, _hcReward, _animator, _weaponNames),
         OPTIONAL(_weapons, _level, _levelBg, _unlockTier, _unlockTierKey), METHODS(FinishedAnimation),
         PROPERTIES(Rank, LevelledUp))
DESCRIBE(LevelRoadScreen, FIELDS(_xp, _levelItemTemplate, _xpSlider, _contentRect, _levelUp, _tutorialBlocker),
         PROPERTIES(BarValue, XpText, LevelUpShown))
DESCRIBE(RankUpController, FIELDS(_delay))
DESCRIBE(LevelUpController, FIELDS(delay))
DESCRIBE(RankUpPopup, FIELDS(_oldRank, _newRank, _textSoft, _textHard, _soft, _hard, _rewardDelay, _backDelay),
         METHODS(DisplayReward, EnableBackButton, GoBack))

namespace {

constexpr float LevelUpSeconds = 2;
// These indices tell UIRewardAnimation which currency flies; the popup and the road's nodes must
// use the same one for gems.
constexpr int HardIndex = 1, SoftIndex = 2;
constexpr int HardIcons = 5, SoftIcons = 8;
/// The tutorial stepper's state in which the road must be left alone.
constexpr int BlockedTutorialState = 3;

const std::vector<GameInfo::PlayerRankInfo>& Ranks() {
    return GameCatalog::Rules().player.ranks;
}

int RankCount() {
    return static_cast<int>(Ranks().size());
}

// Gives null for a rank outside the sprite list, so callers may pass -1 for "the rank before the
// first".
Ref<Sprite> RankSprite(int rank) {
    const auto& sprites = App::GetGameData().RankingSprites();
    return rank >= 0 && rank < std::ssize(sprites) ? sprites[static_cast<size_t>(rank)] : nullptr;
}

} // namespace

// ---- A node ----

void LevelItemOnRoad::Setup(int level) {
    // The rank counts from 0 but the label from 1, so rank 0 reads "1". A rank outside the table
    // throws at the `at` below.
    _rank = level;
    SetNumber(_levelBgText, level + 1);
    const Ref<GameRewardData> reward =
        GameCatalog::Get().Rewards().ValueOr(Ranks().at(static_cast<size_t>(level)).reward);
    // Kept for FinishedAnimation, which lets the same amount fly that the label shows; a rank
    // without a reward counts as 0 gems.
    _hcRewardForLevel = reward ? reward->Info().reward.Hard() : 0;
    SetNumber(_hcReward, _hcRewardForLevel);
    SetSprite(_rankIcon, RankSprite(level));
    SetShown(_unlockGroup, false);
}

void LevelItemOnRoad::AnimateLevelUp() {
    _levelledUp = true;
    StartRoutine(LevelUpAnimation());
}

// Waits for the tween's whole length before the gems leave; a node without an animator sends them
// off at once.
Routine LevelItemOnRoad::LevelUpAnimation() {
    if (_animator) {
        _animator->Replay();
        co_await Seconds{_animator->Duration()};
    }
    FinishedAnimation();
}

void LevelItemOnRoad::FinishedAnimation() {
    UIRewardAnimation::Animate(HardIndex, _hcRewardForLevel, Ref<SceneObject>(&_hcReward->GetObject()), nullptr);
}

// ---- The road ----

void LevelRoadScreen::Init() {
    WindowBase::Init();
    // Paired with the Remove in Finish. The app and its hub are checked in both, since the window
    // can be torn down after them.
    if (App::IsValid()) App::GetEventHub()->OnSynchronizationEvent.Add(this, &LevelRoadScreen::RefreshState);
}

void LevelRoadScreen::Finish() {
    WindowBase::Finish();
    if (App::IsValid() && App::GetEventHub())
        App::GetEventHub()->OnSynchronizationEvent.Remove(this, &LevelRoadScreen::RefreshState);
}

void LevelRoadScreen::RefreshState() {
    // A synchronization redraws the road only if it has been built and is on screen; otherwise the
    // next Show reads the fresh profile anyway.
    if (_isSet && Enabled()) Show();
}

float LevelRoadScreen::BarValue() const {
    return _xpSlider ? _xpSlider->Value() : 0;
}

const std::string& LevelRoadScreen::XpText() const {
    return _xp->Text();
}

// Clones the template once per rank and spreads the clones evenly over the slider's width, so that
// a node sits where the bar ends when its value equals that rank.
void LevelRoadScreen::CreateLevels() {
    _isSet = true;
    _levels.clear();
    _sliderRect = _xpSlider->GetComponent<LayoutRect>();
    const float width = _sliderRect->Width();
    const Vector2 start = LayoutRect::Of(_levelItemTemplate->GetObject()).AnchoredPosition();
    const int count = RankCount();
    for (int rank = 0; rank < count; ++rank) {
        const Ref<LevelItemOnRoad> node = Instantiate(_levelItemTemplate, Ref<SceneObject>(&_sliderRect->GetObject()));
        // There is one gap fewer than there are nodes: with a width of 900 and 10 ranks the step
        // is 100, so rank 3 stands 300 from the start and rank 9 at the full 900.
        LayoutRect::Of(node->GetObject())
            .SetAnchoredPosition(start + Vector2(width / static_cast<float>(count - 1) * static_cast<float>(rank), 0));
        node->Setup(rank);
        node->GetObject().SetActive(true);
        // Nodes are added in rank order, which lets the rest of the screen use a rank as the index
        // here.
        _levels.push_back(node);
    }
}

/// The player's rank and the fraction of the way to the next.
float LevelRoadScreen::Position() const {
    const auto user = App::PrivateUser();
    // The clamp keeps a profile whose rank lies outside the table from indexing past it.
    const int rank = std::clamp(user->Rank(), 0, RankCount() - 1);
    // The top rank has no next threshold to measure against, so the bar stops on its node.
    if (rank >= RankCount() - 1) return static_cast<float>(rank);
    const int base = Ranks()[static_cast<size_t>(rank)].score,
              span = Ranks()[static_cast<size_t>(rank) + 1].score - base;
    // With thresholds 300 for rank 2 and 500 for rank 3, a score of 350 gives 2 + 50/200 = 2.25, a
    // quarter of the way between the two nodes.
    return static_cast<float>(rank) + static_cast<float>(user->Score() - base) / static_cast<float>(span);
}

void LevelRoadScreen::Show() {
    WindowBase::Show();
    if (!_isSet) CreateLevels();
    // The range runs from the first rank to the last, so the value from Position can be used
    // without scaling.
    _xpSlider->SetRange(0, static_cast<float>(RankCount() - 1));
    const auto user = App::PrivateUser();
    const int rank = std::clamp(user->Rank(), 0, RankCount() - 1);
    const bool top = rank >= RankCount() - 1;
    _xpSlider->SetValue(Position());
    if (top) {
        SetNumber(_xp, user->Score());
    } else {
        const int base = Ranks()[static_cast<size_t>(rank)].score;
        // The text counts from the current threshold, not from zero: a score of 350 between 300
        // and 500 reads "50/200". At the top rank the whole score stands alone.
        SetText(_xp, ToText(user->Score() - base) + "/" + ToText(Ranks()[static_cast<size_t>(rank) + 1].score - base));
    }
    // The two nodes that the text stands between. Of 10 ranks, rank 3 gives 3 and 4; the top rank
    // 9 has no node after it and takes the last pair, 8 and 9.
    const int i = top ? RankCount() - 2 : rank, j = std::min(rank + 1, RankCount() - 1);
    // The layout must be up to date before the nodes' positions are read below.
    _contentRect->LayOutNow();
    const Vector3 middle = (_levels.at(static_cast<size_t>(i))->GetObject().Position() +
                            _levels.at(static_cast<size_t>(j))->GetObject().Position()) /
                           2;
    // Only x and z follow the nodes; the label keeps its own height.
    _xp->GetObject().SetPosition({middle.x, _xp->GetObject().Position().y, middle.z});
    const float nodeX = LayoutRect::Of(_levels.at(static_cast<size_t>(i))->GetObject()).AnchoredPosition().x;
    // Shifting the content by the node's negative x brings that node to the same spot whatever its
    // rank.
    _contentRect->SetAnchoredPosition({-nodeX, _contentRect->AnchoredPosition().y});
    CheckTutorialIndicator();
}

void LevelRoadScreen::CheckTutorialIndicator() {
    const auto& stepper = App::PrivateUser()->Tutorial().tutorialStepper;
    SetShown(_tutorialBlocker,
             stepper.CheckCurrentStep(Constants::TutorialSteps::MenuUpgradeWeapon, {BlockedTutorialState}));
}

void LevelRoadScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    // Moving between two states that both show the road is not a new entry, so it neither redraws
    // nor replays anything.
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    // Must come before the check below: on a first entry this call builds _levels, and with an
    // empty list no level-up would play.
    Show();
    const auto levelUp = std::dynamic_pointer_cast<LevelUpStateParam>(parameter);
    Log::Debug("ProcessEnterState {} {}", EnumName(currentState), levelUp ? "False" : "True");
    // A number from the level events can lie beyond the rank table: there is no node to animate then.
    if (levelUp && levelUp->Level >= 1 && levelUp->Level < std::ssize(_levels))
        StartRoutine(LevelUpAnimation(levelUp->Level - 1, levelUp->Level));
}

bool LevelRoadScreen::LevelUpShown() const {
    return IsShown(_levelUp);
}

// Runs the bar from the old rank to the player's present position in LevelUpSeconds, with the
// banner up meanwhile.
Routine LevelRoadScreen::LevelUpAnimation(int from, int to) {
    Log::Debug("LevelUpAnimation");
    SetShown(_levelUp, true);
    const float nodeX = LayoutRect::Of(_levels.at(static_cast<size_t>(from))->GetObject()).AnchoredPosition().x;
    _contentRect->SetAnchoredPosition({-nodeX, _contentRect->AnchoredPosition().y});
    _xpSlider->SetValue(static_cast<float>(from));
    // The target can lie past the new node. From 4 to 5.2, the bar crosses node 5 after 1/1.2 of
    // the two seconds, about 1.67.
    const float target = Position();
    bool played = false;
    for (float t = 0; t < LevelUpSeconds;) {
        t += Time::Delta();
        _xpSlider->SetValue(Math::Lerp(static_cast<float>(from), target, std::min(t / LevelUpSeconds, 1.0f)));
        // The flag lets the node play once, in the first frame in which the bar reaches it, though
        // later frames pass the same test.
        if (!played && _xpSlider->Value() >= static_cast<float>(to)) {
            played = true;
            _levels.at(static_cast<size_t>(to))->AnimateLevelUp();
        }
        co_await NextFrame{};
    }
    SetShown(_levelUp, false);
}

// ---- The triggers ----

void RankUpController::OnCreated() {
    App::GetEventHub()->RankChanged.Add(this, &RankUpController::Setup);
}

void RankUpController::OnDestroyed() {
    if (App::IsValid() && App::GetEventHub()) App::GetEventHub()->RankChanged.Remove(this, &RankUpController::Setup);
}

bool RankUpController::IsHomeAtRest() {
    const AppStateManager& states = *App::GetAppStateManager();
    const auto user = App::PrivateUser();
    // A profile that is not there counts as having no league news.
    return states.CurrentState() == Constants::AppState::Home && !states.IsChangingState() &&
           !(user && user->PendingLeagueUpDisplay());
}

void RankUpController::Refresh() {
    if (const auto user = App::PrivateUser()) user->ApplyNewRank();
}

// The event's rank is ignored, because DelayedSetup reads the profile's rank after its wait. An
// inactive controller drops the event.
void RankUpController::Setup(int, Ref<GameRewardData> reward) {
    if (GetObject().ActiveInHierarchy()) StartRoutine(DelayedSetup(reward));
}

Routine RankUpController::DelayedSetup(Ref<GameRewardData> reward) {
    co_await Seconds{_delay};
    // A win can raise the league too, and its road comes first: the rank's road waits until home is back with the
    // league's news shown, however long the way home took.
    while (!IsHomeAtRest()) co_await NextFrame{};
    Log::Debug("DelayedSetup");
    App::GetAppStateManager()->GoToState(
        Constants::AppState::LevelRoad,
        std::make_shared<LevelRoadScreen::LevelUpStateParam>(App::PrivateUser()->Rank(), reward));
}

void LevelUpController::OnCreated() {
    App::GetEventHub()->LevelChanged.Add(this, &LevelUpController::Setup);
}

void LevelUpController::OnDestroyed() {
    if (App::IsValid() && App::GetEventHub()) App::GetEventHub()->LevelChanged.Remove(this, &LevelUpController::Setup);
}

void LevelUpController::Setup(int level, Ref<GameRewardData> reward) {
    if (GetObject().ActiveInHierarchy()) StartRoutine(DelayedSetup(level, reward, delay));
}

// Unlike the rank's controller, this one does not wait for home, and it passes on the level from
// the event rather than the profile's rank.
Routine LevelUpController::DelayedSetup(int level, Ref<GameRewardData> reward, float wait) {
    co_await Seconds{wait};
    App::GetAppStateManager()->GoToState(Constants::AppState::LevelRoad,
                                         std::make_shared<LevelRoadScreen::LevelUpStateParam>(level, reward));
}

// ---- The popup ----

void RankUpPopup::Show(Ref<GameRewardData> reward) {
    // Locks GoBack until Present has run its course, also when the popup is shown a second time.
    _backButtonEnabled = false;
    _reward = reward;
    const int rank = App::PrivateUser()->Rank();
    SetSprite(_oldRank, RankSprite(rank - 1));
    SetSprite(_newRank, RankSprite(rank));
    if (GetObject().ActiveInHierarchy()) StartRoutine(Present());
}

// The two waits add up: with the default 0.6 each, the reward appears after 0.6 seconds and the
// way back opens after 1.2.
Routine RankUpPopup::Present() {
    co_await Seconds{_rewardDelay};
    DisplayReward();
    co_await Seconds{_backDelay};
    EnableBackButton();
}

void RankUpPopup::DisplayReward() {
    if (!_reward) return;
    const Reward& reward = _reward->Info().reward;
    SetupSingleReward(reward.Soft(), _soft, _textSoft);
    SetupSingleReward(reward.Hard(), _hard, _textHard);
    // Only a currency that was really given gets flying icons.
    if (reward.Hard() > 0) UIRewardAnimation::CacheAnimation({HardIndex, HardIcons, nullptr, nullptr});
    if (reward.Soft() > 0) UIRewardAnimation::CacheAnimation({SoftIndex, SoftIcons, nullptr, nullptr});
}

// A quantity of 0 hides the group; 50 shows it, restarts its tweens and counts the text from 0 to
// 50.
void RankUpPopup::SetupSingleReward(int quantity, Ref<SceneObject> group, Ref<TextFieldIncrementor> text) {
    SetShown(group, quantity != 0);
    if (quantity <= 0) return;
    for (const Ref<Tweener>& tween : group->GetComponentsInChildren<Tweener>()) {
        // Without the reset, a tween that has already played would start from its end.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    if (text) text->Setup(0, quantity);
}

void RankUpPopup::GoBack() {
    if (_backButtonEnabled) Back();
}
