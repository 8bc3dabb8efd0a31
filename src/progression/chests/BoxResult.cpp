/*
 * Plays a reward opening from entering the window to the event that ends it. ProcessEnterState
 * starts ShowResultProcess, which sets _currentAnimationState for the intro, the card loop and the
 * outro in turn, starts the routine of that phase and waits until the state changes. A phase ends
 * when its routine sets the state to Idle; in the intro a tap can do the same through Skip_Intro.
 * CardsOf turns the reward into two parallel lists, one dealt as cards and one gathered in
 * _rewardsDatas for the closing report. ProcessLeaveState stops the routines before it destroys
 * what they work on.
 */
#include "progression/chests/BoxResult.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/utils/TextFormats.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/shell/UiKit.h"
#include "progression/chests/ChestProps.h"
#include "progression/chests/ChestRewardItem.h"
#include "progression/chests/ChestStateParameter.h"

using namespace Engine;
using State = BoxResult::AnimationCurrentState;
using SubState = BoxResult::AnimationLoopSubState;

DESCRIBE(BoxResult::ReportElementData, FIELDS(rewardType, quantity, icon, rarity, title, level))
DESCRIBE(BoxResult,
         FIELDS(_boxSlot, _crateReportElementsContainer, _rewardContainer, _rewardContainerNoChest, _itemInfo,
                _rewardsLeft, _itemsReport, _itemsReportElementTemplate, _chestShadow, _rewardsLeftLabel, _newTagText,
                _boxContainerAnimator, _rewardsLeftBounce, _endRewards, _localizationKey_New, _softCurrency,
                _hardCurrency, _shiftDistance),
         METHODS(OnTap, PerformBack), PROPERTIES(CurrentAnimationState, TotalRewards, RewardsLeft))

namespace {

// Seconds a new item's card stays before a tap can bring the next one; taps made meanwhile are
// dropped.
constexpr float NewCardPause = 1.5f;
// The hard currency card is dealt first when there is one, and the counter follows it after this
// many seconds.
constexpr float HardCounterDelay = 0.4f;
constexpr float IntroOpenSeconds = 1;
constexpr float ShiftSeconds = 0.1f;
// Factors for one step aside, so they compound: after three steps a card has 0.9 * 0.9 * 0.9 =
// 0.729 of its scale and 0.4 * 0.4 * 0.4 = 0.064 of its alpha.
constexpr float ShiftScale = 0.9f, ShiftAlpha = 0.4f;
constexpr float ReportStagger = 0.07f;
constexpr float ReportLinger = 1;

template <class Data> Ref<Data> Find(const auto& table, UniqueId id) {
    return table.ValueOr(id);
}

// Fills the report fields that come from the player's own copy of the item. Without such a copy
// the entry keeps its defaults: common rarity, an empty title and level 0.
template <class Item> void Describe(const std::shared_ptr<Item>& owned, BoxResult::ReportElementData& entry) {
    if (!owned) return;
    entry.rarity = owned->Data()->GetRarity();
    entry.title = owned->Data()->Title();
    entry.level = owned->GetCurrentLevel();
}

} // namespace

void BoxResult::Init() {
    WindowBase::Init();
    // Inactive children count too, because parts of the window are hidden most of the time. The
    // list is taken once, so cards instantiated later are not in it; ShiftRewardItemLeft finishes
    // those itself.
    _tweeners = GetComponentsInChildren<Tweener>(Inactive::Include);
    _isNewText = _localizationKey_New ? _localizationKey_New->GetLocalized() : "";
    if (_newTagText) _newTagText->SetText(_isNewText);
    Reset();
}

// The number last put on the label, not the cards still to deal: after the hard currency card it
// lags by HardCounterDelay.
int BoxResult::RewardsLeft() const {
    return _rewardsShownLeft;
}

void BoxResult::Reset() {
    // _itemInfo is the pattern the cards are copied from, so it stays hidden and Anim_SingleLoop
    // activates each copy.
    SetShown(_itemInfo, false);
    SetShown(_itemsReport, false);
    SetShown(_boxContainerAnimator, false);
}

void BoxResult::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    // Only a move from a state without the window to one with it starts an opening; going between
    // two states that both show it must not deal the reward again.
    if (ShowsOn(previousState) || !ShowsOn(currentState)) return;
    Show();
    if (const auto chest = std::dynamic_pointer_cast<ChestStateParameter>(parameter))
        StartRoutine(ShowResultProcess(chest->GetReward(), chest->ChestItem()));
}

void BoxResult::ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) {
    if (ShowsOn(nextState)) return;
    // The routines go first, since they hold and move the cards destroyed below and would
    // otherwise resume after the cleanup.
    StopAllRoutines();
    for (const Ref<ChestRewardItem>& card : _itemInfoInstances)
        if (card) Engine::Destroy(Ref<Object>(&card->GetObject()));
    _itemInfoInstances.clear();
    Reset();
    DestroyModel();
    _currentAnimationState = State::Idle;
    WindowBase::ProcessLeaveState(currentState, nextState, parameter);
}

// The animator and the audio player belong to the model, so they are cleared with it. Their users
// test for null, which also covers a chest that has no model.
void BoxResult::DestroyModel() {
    if (_boxModel) Engine::Destroy(Ref<Object>(_boxModel));
    _boxModel = nullptr;
    _modelAnimator = nullptr;
    audioPlayer = nullptr;
}

// A tap in the intro, or while a card is still being set up, only cuts that step short. In the
// outro it is dropped. Otherwise it sets _tapped, which the card loop and the last wait in
// ShowResultProcess poll once a frame.
void BoxResult::OnTap() {
    _tapped = false;
    if (_currentAnimationState == State::Outro) return;
    if (_currentAnimationState == State::Looping && _currentAnimationLoopSubState == SubState::Animating)
        return Skip_Loop();
    if (_currentAnimationState == State::Intro) return Skip_Intro();
    _tapped = true;
}

// _reportElements and _rewardsDatas are only appended to while an opening plays. They must be
// emptied here, because Anim_Outro reads _rewardsDatas from index 0 and would list the previous
// rewards first.
void BoxResult::PerformBack() {
    for (const Ref<CrateReportElement>& element : _reportElements)
        if (element) Engine::Destroy(Ref<Object>(&element->GetObject()));
    _reportElements.clear();
    _rewardsDatas.clear();
    App::GetAppStateManager()->GoToPreviousState();
}

void BoxResult::Skip_Intro() {
    // ShowResultProcess clears _reward at its start, so nothing can be skipped before SetupReward
    // has run.
    if (!_reward) return;
    _animIntro.Stop();
    if (_boxContainerAnimator) {
        SetShown(_boxContainerAnimator, true);
        _boxContainerAnimator->SetToEnd();
    }
    if (_modelAnimator) _modelAnimator->JumpToEnd("Open");
    // The stopped Anim_Intro can no longer do this, and ShowResultProcess waits for the state to
    // leave Intro.
    _currentAnimationState = State::Idle;
}

// Finishes the current card but leaves the state at Looping, so it takes another tap to deal the
// next one.
void BoxResult::Skip_Loop() {
    SetShown(_itemInfo, false);
    for (const Ref<Tweener>& tweener : _tweeners)
        if (tweener) tweener->SetToEnd();
    _animSingleLoop.Stop();
    _currentAnimationLoopSubState = SubState::Ended;
}

void BoxResult::SetupReward(std::shared_ptr<Reward> reward) {
    _reward = std::move(reward);
    const Reward& parts = *_reward;
    // Each currency counts once whatever its amount, and each list entry counts once whatever its
    // quantity. Soft 200, no hard, two weapons and one consumable give 1 + 0 + 0 + 2 + 1 = 4.
    _totalRewards = (parts.Soft() > 0 ? 1 : 0) + (parts.Hard() > 0 ? 1 : 0) +
                    static_cast<int>(parts.characters.size()) + static_cast<int>(parts.weapons.size()) +
                    static_cast<int>(parts.consumables.size());
    // One flag for each reward, false until Anim_Looping deals its card.
    _reportElementIsNew.assign(static_cast<size_t>(_totalRewards), false);
}

void BoxResult::SetupChest() {
    // Runs even when the new chest has no model, so that the model and animator of the previous
    // one cannot linger.
    DestroyModel();
    const Ref<SceneObject> model = _chest->Data()->ChestModel();
    if (!model) return;
    _boxModel = Instantiate(model, _boxSlot);
    _boxModel->SetActive(true);
    _modelAnimator = _boxModel->GetComponent<CrateAnimator>();
    audioPlayer = _boxModel->GetComponentInChildren<CrateOpeningAudioPlayer>();
}

// Runs the whole opening. With a chest it waits for the reward, plays the intro, the cards and the
// report; without one it needs a reward from the caller and goes straight to the cards.
Routine BoxResult::ShowResultProcess(std::shared_ptr<Reward> reward, std::shared_ptr<ChestDataItem> chest) {
    _chest = chest;
    _reward = nullptr;
    SetShown(_rewardsLeft, false);
    if (_boxContainerAnimator) {
        SetShown(_boxContainerAnimator, true);
        _boxContainerAnimator->Replay();
    }
    co_await NextFrame{};

    bool opener = false;
    if (!chest) {
        SetShown(_chestShadow, false);
        SetupReward(reward);
        co_await NextFrame{};
        // There is no chest to open, so the intro is put at its end at once. This comes after
        // SetupReward because Skip_Intro does nothing without _reward.
        Skip_Intro();
    } else {
        SetShown(_chestShadow, true);
        RoutineHandle request;
        // The request starts before the model is built, so the wait for the answer overlaps the
        // setup and the shaking. A reward that is already known, in the parameter or on the chest,
        // must not be asked for again.
        if (!reward && !chest->reward && chest->openRoutine) {
            request = StartRoutine(chest->openRoutine(chest));
            opener = true;
        }
        SetupChest();
        co_await NextFrame{};

        _currentAnimationState = State::Waiting;
        _animWaiting.Stop();
        _animWaiting = StartRoutine(Anim_Waiting());
        if (opener) co_await Until{[request] { return !request.IsRunning(); }};
        // The opening routine returns nothing itself; it leaves its result on the chest, and null
        // there means that it failed.
        if (opener) reward = chest->reward;
        // A failed request shows nothing, and so does a chest that came without its reward and had nothing to ask.
        if (!reward) {
            App::GetAppStateManager()->GoToPreviousState();
            co_return;
        }
        SetupReward(reward);
        co_await NextFrame{};

        _currentAnimationState = State::Intro;
        _animIntro.Stop();
        _animIntro = StartRoutine(Anim_Intro());
        while (_currentAnimationState == State::Intro) co_await NextFrame{};
    }

    _currentAnimationState = State::Looping;
    _animLooping.Stop();
    _animLooping = StartRoutine(Anim_Looping(_reward));
    while (_currentAnimationState == State::Looping) co_await NextFrame{};

    _currentAnimationState = State::Outro;
    _animOutro.Stop();
    _animOutro = StartRoutine(Anim_Outro());
    while (_currentAnimationState == State::Outro) co_await NextFrame{};

    _currentAnimationState = State::Idle;
    // Taps left over from the cards must not close the report. With a chest the report stays until
    // a fresh tap; without one there is no report and the event follows directly.
    _tapped = false;
    if (_chest)
        while (!_tapped) co_await NextFrame{};
    _tapped = false;
    _endRewards.Raise();
}

Routine BoxResult::Anim_Waiting() {
    if (_modelAnimator) _modelAnimator->SetBool("Shake", true);
    if (audioPlayer) audioPlayer->PlayOpenStartLoop();
    co_return;
}

Routine BoxResult::Anim_Intro() {
    // Stopped ahead of the state check, so the waiting sound ends even if the intro has already
    // been skipped.
    if (audioPlayer) audioPlayer->StopOpenStartLoop();
    if (_currentAnimationState != State::Intro) co_return;
    if (_modelAnimator) _modelAnimator->SetBool("Open", true);
    co_await Seconds{IntroOpenSeconds};
    if (_boxContainerAnimator) {
        SetShown(_boxContainerAnimator, true);
        _boxContainerAnimator->SetToEnd();
    }
    _currentAnimationState = State::Idle;
}

// Builds the cards and the report rows in one pass: hard currency, soft currency, weapons,
// characters, consumables. Both lists must grow together, because Anim_Looping pairs them by
// index. Names, rarities and levels in the report come from the inventory, so the reward has to be
// in the profile by then.
std::vector<BoxResult::Card> BoxResult::CardsOf(const Reward& reward, std::vector<ReportElementData>& report) const {
    const auto user = App::PrivateUser();
    const User::PlayerInventory& inventory = user->Inventory();
    std::vector<Card> cards;
    const auto currency = [&](const char* type, int amount, const Ref<ItemData>& definition) {
        // The same test as in SetupReward, so a currency that is not counted gets no card either.
        if (amount <= 0) return;
        const Ref<Sprite> icon = definition ? definition->Icon() : nullptr;
        const std::string title = definition ? definition->Title() : "";
        cards.push_back({type, icon, amount, title, false, {}});
        report.push_back({type, Utils::FormatNumberSpace(amount), icon, Rarity::common, title, 0});
    };
    currency("hard", reward.Hard(), _hardCurrency);
    currency("soft", reward.Soft(), _softCurrency);
    // An amount below 1 is shown as one: 0 and 1 both give "×1", 5 gives "×5".
    const auto quantity = [](int amount) { return "\u00D7" + ToText(std::max(1, amount)); };
    // An entry whose id finds no definition is left out of the card list and the report alike,
    // which keeps their indices equal.
    for (const WeaponReward& weapon : reward.weapons)
        if (const Ref<WeaponData> data = Find<WeaponData>(App::GetAllWeaponsData(), weapon.itemId)) {
            const auto owned = inventory.GetItem<WeaponDataItem>(weapon.itemId);
            ReportElementData& entry =
                report.emplace_back(ReportElementData{"weapon", quantity(weapon.quantity), data->Icon()});
            Describe(owned, entry);
            cards.push_back({"weapon", data->Icon(), weapon.quantity, data->Title(),
                             owned && owned->IsNewAndFirstTime(), weapon.itemId});
        }
    // The report row takes the big icon, the card the ordinary one.
    for (const CharacterReward& hero : reward.characters)
        if (const Ref<CharacterData> data = Find<CharacterData>(App::GetAllCharactersData(), hero.itemId)) {
            const auto owned = inventory.GetItem<CharacterDataItem>(hero.itemId);
            ReportElementData& entry =
                report.emplace_back(ReportElementData{"char", quantity(hero.quantity), data->BigIcon()});
            Describe(owned, entry);
            cards.push_back(
                {"char", data->Icon(), hero.quantity, data->Title(), owned && owned->IsNewAndFirstTime(), hero.itemId});
        }
    for (const ConsumableReward& consumable : reward.consumables)
        if (const Ref<ConsumableData> data = Find<ConsumableData>(App::GetAllConsumablesData(), consumable.itemId)) {
            const auto owned = inventory.GetItem<ConsumableDataItem>(consumable.itemId);
            ReportElementData& entry =
                report.emplace_back(ReportElementData{"consumable", quantity(consumable.quantity), data->StoreIcon()});
            Describe(owned, entry);
            cards.push_back({"consumable", data->StoreIcon(), consumable.quantity, data->Title(),
                             owned && owned->IsNewAndFirstTime(), data->GetUniqueId()});
        }
    return cards;
}

void BoxResult::ShowCounter(int count, bool bounce) {
    _rewardsShownLeft = count;
    SetNumber(_rewardsLeftLabel, count);
    if (bounce && _rewardsLeftBounce) _rewardsLeftBounce->Replay();
}

Routine BoxResult::ShowCountLater(int count) {
    co_await Seconds{HardCounterDelay};
    ShowCounter(count, true);
}

// Deals one card for each pass and then waits for a tap. The order within a pass matters: clear
// the old tap, record the new flag and the report row, move the earlier cards aside, then add the
// new card. When the last card has been tapped away, Idle lets ShowResultProcess go on.
Routine BoxResult::Anim_Looping(std::shared_ptr<Reward> reward) {
    if (_currentAnimationState != State::Looping || !reward) co_return;
    std::vector<ReportElementData> report;
    const std::vector<Card> cards = CardsOf(*reward, report);
    int count = _totalRewards;
    const Ref<Remove3dModelOnCardShown> stack =
        _boxModel ? _boxModel->GetComponentInChildren<Remove3dModelOnCardShown>(Inactive::Include) : nullptr;
    if (stack && stack->MaxNumberOfCards == 0) stack->RemoveCard(_totalRewards, 0);
    _speedUpShiftLeft = false;
    SetShown(_rewardsLeft, _chest != nullptr);
    ShowCounter(count, true);
    _rewardItemIndex = 0;
    _itemInfoInstances.clear();

    for (size_t index = 0; index < cards.size(); ++index) {
        const Card& card = cards[index];
        const bool hard = card.rewardType == "hard";
        if (!hard && _modelAnimator) _modelAnimator->SetTrigger("Jump");
        _tapped = false;
        _currentAnimationLoopSubState = SubState::Animating;
        isNew = card.isNew;
        // Kept by position for Anim_Outro, which reads the same index in _rewardsDatas.
        if (_rewardItemIndex < std::ssize(_reportElementIsNew))
            _reportElementIsNew[static_cast<size_t>(_rewardItemIndex)] = isNew;

        // With four rewards the label starts at 4 and the first card takes it to 3. If that card
        // is hard currency, the 3 appears only after HardCounterDelay. Being first, it always
        // leaves _totalRewards - 1.
        --count;
        if (stack) stack->RemoveCard(_totalRewards, 1);
        if (hard)
            StartRoutine(ShowCountLater(_totalRewards - 1));
        else
            ShowCounter(count, true);
        _rewardsDatas.push_back(report.at(index));
        // Must run before Anim_SingleLoop adds the new card to _itemInfoInstances, or that card
        // would be pushed aside as well. A hard currency card has no card before it to move.
        if (!hard) ShiftRewardItemsLeft();

        _animSingleLoop.Stop();
        _animSingleLoop = StartRoutine(Anim_SingleLoop(card));
        if (isNew) {
            co_await Seconds{NewCardPause};
            // Drops taps made during the pause, so a new item cannot be passed by accident.
            _tapped = false;
        }
        while (!_tapped) co_await NextFrame{};
        _tapped = false;
        ++_rewardItemIndex;
    }
    _currentAnimationState = State::Idle;
    SetShown(_rewardsLeft, false);
}

// Takes the card by value, so the routine owns its data however long it runs. Position, scale and
// rotation are set afresh because the copy arrives under a new parent.
Routine BoxResult::Anim_SingleLoop(Card card) {
    const Ref<SceneObject> parent = _chest ? _rewardContainer : _rewardContainerNoChest;
    const Ref<ChestRewardItem> item = Instantiate(_itemInfo, parent);
    item->GetObject().SetActive(true);
    item->GetObject().SetLocalPosition({});
    item->GetObject().SetLocalScale(Vector3::One);
    item->GetObject().SetLocalRotation(Quaternion::Identity);
    _itemInfoInstances.push_back(item);
    item->SetupItem(item, card.rewardType, card.icon, card.amount, card.title, card.isNew, card.itemId);
    item->AnimateProgressBar(1, 1);
    // From here a tap deals the next card instead of cutting this one short.
    _currentAnimationLoopSubState = SubState::Ended;
    co_await NextFrame{};
}

// Moves every dealt card one step. If the last step is still under way, the flag makes the running
// loops stop and jump to their end values, so quick taps do not leave cards behind.
void BoxResult::ShiftRewardItemsLeft() {
    if (_shiftRewardItemsLeft.IsRunning()) _speedUpShiftLeft = true;
    for (const Ref<ChestRewardItem>& card : _itemInfoInstances)
        if (card) _shiftRewardItemsLeft = StartRoutine(ShiftRewardItemLeft(card));
}

// Ends the card's own animation first and waits a frame, so that the start values read below are
// settled ones. The card may be destroyed during any wait and is tested again after each.
Routine BoxResult::ShiftRewardItemLeft(Ref<ChestRewardItem> card) {
    card->FinishCurrentAnimation();
    co_await NextFrame{};
    if (!card) co_return;
    LayoutRect& rect = LayoutRect::Of(card->GetObject());
    const Ref<AlphaGroup> group = card->GetComponent<AlphaGroup>();
    // The end values build on where the card stands now: with a distance of 300 a card goes to
    // -300 on its first step and to -600 on its second.
    const Vector2 startShift = rect.Shift(), endShift = startShift + Vector2(-_shiftDistance, 0);
    const Vector3 startScale = card->GetObject().LocalScale(), endScale = startScale * ShiftScale;
    const float startAlpha = group ? group->Alpha() : 1, endAlpha = startAlpha * ShiftAlpha;
    for (float elapsed = 0; elapsed <= ShiftSeconds && !_speedUpShiftLeft && card;) {
        elapsed += Time::Delta();
        const float fraction = elapsed / ShiftSeconds;
        // Each frame blends from the current value, not from the start, so the move is quick at
        // first and then eases. With frames of 0.04 s the fractions are 0.4 and 0.8, and a card
        // going from 0 to -300 passes -120 and -264.
        rect.SetShift(Vector2::Lerp(rect.Shift(), endShift, fraction));
        card->GetObject().SetLocalScale(Vector3::Lerp(card->GetObject().LocalScale(), endScale, fraction));
        if (group) group->SetAlpha(Math::Lerp(group->Alpha(), endAlpha, fraction));
        co_await NextFrame{};
    }
    if (card) {
        // The last fraction seldom falls exactly on 1, and a hurried step stops early, so the end
        // values are set outright.
        rect.SetShift(endShift);
        card->GetObject().SetLocalScale(endScale);
        if (group) group->SetAlpha(endAlpha);
        SetShown(card->Description(), false);
        SetShown(card->Outline(), false);
        SetShown(card->NewHighlight(), false);
    }
    _speedUpShiftLeft = false;
}

// Replaces the cards with the report. Without a chest it only clears the cards and ends the phase.
Routine BoxResult::Anim_Outro() {
    if (audioPlayer) audioPlayer->PrizeList();
    if (_currentAnimationState != State::Outro) co_return;
    for (const Ref<ChestRewardItem>& card : _itemInfoInstances)
        if (card) Engine::Destroy(Ref<Object>(&card->GetObject()));
    _itemInfoInstances.clear();
    Reset();
    if (!_chest) {
        _currentAnimationState = State::Idle;
        co_return;
    }
    SetShown(_itemsReport, true);
    // Stops at the shorter list, since a flag exists for each counted reward but a row only for
    // each dealt card.
    for (size_t index = 0; index < _reportElementIsNew.size() && index < _rewardsDatas.size(); ++index) {
        const ReportElementData& entry = _rewardsDatas[index];
        const Ref<CrateReportElement> element = Instantiate(_itemsReportElementTemplate, _crateReportElementsContainer);
        element->Setup(entry.rewardType, entry.quantity, entry.icon, entry.rarity, entry.title, entry.level,
                       _reportElementIsNew[index]);
        _reportElements.push_back(element);
    }
    for (const Ref<CrateReportElement>& element : _reportElements) {
        if (const Ref<Tweener> appear = element->Animator()) {
            appear->SetEnabled(true);
            appear->Replay();
        }
        // Rows appear one after another. Five rows start at 0, 0.07, 0.14, 0.21 and 0.28 s; the
        // loop ends at 0.35 s and the linger brings the phase to about 1.35 s.
        co_await Seconds{ReportStagger};
    }
    co_await Seconds{ReportLinger};
    _currentAnimationState = State::Idle;
}
