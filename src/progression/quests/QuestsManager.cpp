/*
 * Keeps the profile's quest list in step with the server and redraws the quest popup and the home
 * button from it. Answers come from a fetch, claim, skip or push; FillQuestListInfo turns each
 * into list content, with SlotsOf building the slots, and UpdateProfileQuestList stores it. The
 * store comes before the redraw, since the home button is set up from the profile. The flows are
 * coroutines that await a task and check Failed before they read its result. Slots are addressed
 * by their position in the list, and waiting slots hold placeholder quests that IsPlaceholder
 * recognises.
 */
#include "progression/quests/QuestsManager.h"

#include "app/App.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/QuestData.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Scenes.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/UIRewardAnimation.h"
#include "progression/chests/ChestStateParameter.h"
#include "progression/quests/QuestHomeButton.h"
#include "progression/quests/QuestPopup.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/Responses.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"
#include "store/CurrencyPopup.h"

using namespace Engine;
using HandlerResponses::QuestResponse;

// The popup and the home button are optional because both are looked up on demand, by Popup and
// SetupHomeButton.
DESCRIBE(QuestsManager,
         FIELDS(_emptyQuestData, _emptyVipQuestData, _claimErrorTitle, _claimErrorContent, _openChestErrorTitle,
                _openChestErrorContent, _skipQuestErrorTitle, _skipQuestErrorContent),
         OPTIONAL(_questPopup, _questHomeButton), METHODS(Init, OpenQuestChestProcess, SkipQuestProcess))

namespace {

constexpr int FlyingIcons = 5;
constexpr float SecondsPerFlight = 0.7f;
constexpr float ProgressBannerDelay = 2;
constexpr int HardIndex = 1, SoftIndex = 2, QuestPointsIndex = 4;

bool VipEnabled() {
    return GameCatalog::Rules().featureToggle.vipEnabled;
}

Ref<MetagameHandlerClient> Client() {
    return App::MetagameClient();
}

constexpr const char* QuestKind = "Quest";

// Call this only after awaiting the task. Result is read last, once a fault and a cancellation are
// ruled out. A null answer counts as a failure too, so callers may dereference the result after
// this returns false.
template <class T> bool Failed(const std::shared_ptr<Framework::TaskOf<std::shared_ptr<T>>>& task) {
    return task->IsFaulted() || task->IsCancelled() || !task->Result();
}

// A task can fail without an exception, for example with a null answer, so the details are logged
// only when there are some.
void LogFetchFailure(const std::exception_ptr& error) {
    Log::Warning("Failed to fetch quests");
    if (error) Log::Warning("{}", Explain(error));
}

} // namespace

void QuestsManager::OnCreated() {}

std::function<void(const Json&)> QuestsManager::UpdateHandler(Ref<QuestsManager> manager) {
    return [manager](const Json& body) {
        if (manager) manager->UpdateQuestsPush(body);
    };
}

// Repeats the lookup until it succeeds and then keeps the popup. The result is empty while there
// is no popup manager.
Ref<QuestPopup> QuestsManager::Popup() {
    if (!_questPopup && PopupManager::Instance()) _questPopup = PopupManager::Instance()->GetScreen<QuestPopup>();
    return _questPopup;
}

void QuestsManager::OnStarted() {
    // The client keeps one handler for the route, which the next manager replaces; it stays quiet once this one is
    // gone.
    Client()->RegisterForPush(MetagameRoutes::UpdateQuestsPushRoute, UpdateHandler(this));
    const Ref<EventHub> hub = App::GetEventHub();
    hub->OnSynchronizationEvent.Add(this, &QuestsManager::ResyncQuests);
    hub->VipEndingDateChanged.Add(this, &QuestsManager::OnVipEndingDateChanged);
    StartRoutine(SetQuestListTask());
}

void QuestsManager::OnDestroyed() {
    // At shutdown the app or its hub may already be gone, and then there is nothing left to detach
    // from.
    if (!App::IsValid() || !App::GetEventHub()) return;
    const Ref<EventHub> hub = App::GetEventHub();
    hub->OnSynchronizationEvent.Remove(this, &QuestsManager::ResyncQuests);
    hub->VipEndingDateChanged.Remove(this, &QuestsManager::OnVipEndingDateChanged);
}

// Repeats the whole start-up load, progress banners included, unlike ResyncQuests, which shows
// none.
void QuestsManager::Init() {
    StartRoutine(SetQuestListTask());
}

// Compares ids, because SlotsOf builds each waiting slot from one of these two quests. A
// placeholder that is not set matches nothing.
bool QuestsManager::IsPlaceholder(const QuestDataItem& slot) const {
    const UniqueId id = slot.GetUniqueId();
    return (_emptyQuestData && id == _emptyQuestData->GetUniqueId()) ||
           (_emptyVipQuestData && id == _emptyVipQuestData->GetUniqueId());
}

QuestsManager::Answer<QuestsManager::QuestsResponse> QuestsManager::GetQuestList() {
    return Client()->GetQuestList();
}

// The reward is credited in this callback. ClaimQuestRoutine only animates it and must not apply
// it again, or the player would be paid twice.
QuestsManager::Answer<QuestsManager::ClaimQuestResponse> QuestsManager::ClaimQuest(UniqueId questId) {
    return Client()->ClaimQuest(questId, [self = Ref(this)](const std::shared_ptr<ClaimQuestResponse>& answer) {
        if (self) self->ClaimQuestInternal(answer);
    });
}

void QuestsManager::ClaimQuestInternal(const std::shared_ptr<ClaimQuestResponse>& answer) {
    if (answer && answer->reward) App::PrivateUser()->ApplyRewards(answer->reward->Rewards());
}

// As with a claim, the callback credits the reward, and OpenQuestChestRoutine only shows it.
QuestsManager::Answer<QuestsManager::OpenQuestChestResponse> QuestsManager::OpenQuestChest() {
    return Client()->OpenQuestChest([self = Ref(this)](const std::shared_ptr<OpenQuestChestResponse>& answer) {
        if (self) self->OpenQuestChestInternal(answer);
    });
}

void QuestsManager::OpenQuestChestInternal(const std::shared_ptr<OpenQuestChestResponse>& answer) {
    if (answer && answer->reward) App::PrivateUser()->ApplyRewards(answer->reward->Rewards());
}

// Has no callback that touches the wallet: SkipQuestProcessAsync takes the cost after the answer
// has arrived.
QuestsManager::Answer<QuestsManager::QuestsResponse> QuestsManager::SkipQuest(UniqueId questId, int cost) {
    return Client()->SkipQuest(questId, cost);
}

// Keeps the server's order but drops entries it cannot show, so later slots move up. With VIP
// switched off, the entries A, VIP B and C give two slots, with C at index 1.
std::vector<std::shared_ptr<QuestDataItem>> QuestsManager::SlotsOf(const std::vector<QuestResponse>& quests) const {
    std::vector<std::shared_ptr<QuestDataItem>> slots;
    // A waiting slot is a placeholder quest with the time at which its wait ends.
    const auto waiting = [](const Ref<QuestData>& data, std::optional<DateTime> until) {
        auto slot = std::make_shared<QuestDataItem>(data);
        slot->lockedUntil = until;
        return slot;
    };
    for (const QuestResponse& entry : quests) {
        // An id missing from the quest data falls through to the placeholder cases below, and an
        // entry that fits none of them is left out without a log line.
        if (const Ref<QuestData> quest = App::GetAllQuestsData().ValueOr(entry.id)) {
            if (quest->Info().IsVip() && !VipEnabled()) continue;
            auto slot = std::make_shared<QuestDataItem>(quest);
            slot->currentQuestPoints = entry.questPoints;
            slot->lockedUntil = entry.lockedUntil;
            slots.push_back(std::move(slot));
        } else if (entry.id.IsEmpty() && entry.lockedUntil && _emptyQuestData) {
            // An empty id with a lock time is an ordinary slot that waits for its next quest.
            // Without a lock time the entry gives no slot.
            slots.push_back(waiting(_emptyQuestData, entry.lockedUntil));
        } else if (_emptyVipQuestData && entry.id == _emptyVipQuestData->GetUniqueId() && entry.lockedUntil &&
                   VipEnabled()) {
            // A waiting VIP slot is recognised by the id of the VIP placeholder, not by an empty
            // id.
            slots.push_back(waiting(_emptyVipQuestData, entry.lockedUntil));
        }
    }
    return slots;
}

std::shared_ptr<ChestDataItem> QuestsManager::CreateQuestChestItem(UniqueId chestId, int currentQuestPoints) {
    // Without a chest id the profile's current chest is kept. This returns the same shared object,
    // not a copy, and the points argument is not used.
    if (chestId.IsEmpty()) return App::PrivateUser()->GetQuestList().QuestChest();
    const Ref<ChestData> chest = App::GetAllChestsData().ValueOr(chestId);
    if (!chest) {
        Log::Error("Chest id not found {}", chestId);
        return nullptr;
    }
    auto item = std::make_shared<ChestDataItem>(chest, App::PrivateUser()->League());
    item->currentUnlockPoints = currentQuestPoints;
    return item;
}

std::optional<QuestList::QuestlistContent> QuestsManager::FillQuestListInfo(const QuestsResponse& answer) {
    auto chest = CreateQuestChestItem(answer.chestId, answer.unlockPoints);
    // An empty result makes the callers stop before they store anything, so the profile keeps its
    // previous list.
    if (!chest) return std::nullopt;
    return QuestList::QuestlistContent{std::move(chest), SlotsOf(answer.quests), answer.lastSkipped};
}

// Takes only the quests from the answer; the chest and the last skip are carried over from the
// profile. Unlike the other overload, this one always returns content.
std::optional<QuestList::QuestlistContent> QuestsManager::FillQuestListInfo(const ClaimQuestResponse& answer) {
    const QuestList& list = App::PrivateUser()->GetQuestList();
    return QuestList::QuestlistContent{list.QuestChest(), SlotsOf(answer.quests), list.LastSkipped()};
}

void QuestsManager::SetupHomeButton() {
    // The button belongs to the home screen, which may come after this manager in the scene.
    if (!_questHomeButton) _questHomeButton = Engine::Scenes::FindComponent<QuestHomeButton>();
    // A button that was not found is looked for again on the next call.
    if (_questHomeButton)
        _questHomeButton->Setup(HasPendingQuestAction(), App::PrivateUser()->GetQuestList().QuestChest());
}

bool QuestsManager::HasPendingQuestAction() const {
    const auto user = App::PrivateUser();
    if (!user) return false;
    const QuestList& list = user->GetQuestList();
    // A full chest counts as pending whatever state the quests are in.
    if (const auto& chest = list.QuestChest(); chest && chest->currentUnlockPoints >= chest->UnlockPoints())
        return true;
    int complete = 0, vipComplete = 0;
    for (const auto& slot : list.QuestSlots()) {
        if (IsPlaceholder(*slot)) continue;
        // The test against zero keeps a quest with an objective of 0 and no progress from counting
        // as done.
        const bool done = slot->currentQuestPoints >= slot->Info().objective && slot->currentQuestPoints != 0;
        if (!done) continue;
        ++complete;
        if (slot->Info().IsVip()) ++vipComplete;
    }
    // Completed VIP quests count only for a player who has VIP. With two complete quests, both
    // VIP, a player without VIP gets 2 - 2 = 0 and so no pending action, while a VIP player gets
    // one.
    return user->HasVip() ? complete >= 1 : complete - vipComplete >= 1;
}

// Matches old and new slots by position, so both lists need the same order. Progress from 3 to 5
// raises a banner; equal or lower progress does not.
void QuestsManager::NotifyQuestProgress(const std::vector<std::shared_ptr<QuestDataItem>>& cachedQuests,
                                        const QuestList::QuestlistContent& content) {
    for (size_t index = 0; index < cachedQuests.size(); ++index) {
        const QuestDataItem& old = *cachedQuests[index];
        // A waiting slot has no progress to report, and the new list may be shorter than the old
        // one.
        if (IsPlaceholder(old) || index >= content.questSlots.size()) continue;
        const QuestDataItem& now = *content.questSlots[index];
        if (old.currentQuestPoints >= now.currentQuestPoints) continue;
        const int objective = old.Info().objective;
        // A quest without a description is announced by its title.
        const auto description = old.Data()->Description();
        if (const Ref<NotificationManager> banners = NotificationManager::Instance())
            banners->ShowNotification(std::make_shared<NotificationManager::QuestInfo>(
                description ? description->GetLocalized(objective) : old.Data()->Title(), old.currentQuestPoints,
                now.currentQuestPoints, objective, old.Info().IsVip()));
    }
}

RoutineOf<QuestsManager::Answer<HandlerResponses::QuestsResponse>> QuestsManager::FetchQuestList() {
    // Declared outside the block so that the task outlives it: the busy look ends with the block,
    // before the result is judged.
    Answer<QuestsResponse> task;
    {
        // Only the fetch looks busy, whichever way it ends: the popup's own set-up decides its look afterwards.
        if (Popup()) Popup()->ShowPopupLoading(true);
        // The guard holds its own reference and tests it, since the popup may disappear during the
        // wait.
        const ScopeExit loading{[popup = Popup()] {
            if (popup) popup->ShowPopupLoading(false);
        }};
        task = GetQuestList();
        co_await task;
    }
    if (!Failed(task)) co_return task;
    LogFetchFailure(task->Exception());
    co_return nullptr;
}

Routine QuestsManager::SetQuestListTask() {
    const Answer<QuestsResponse> task = co_await FetchQuestList();
    if (!task) co_return;
    const auto user = App::PrivateUser();
    // A copy, taken before the profile is updated. SlotsOf creates new slot objects, so these keep
    // the old progress that the banners are compared with.
    const std::vector<std::shared_ptr<QuestDataItem>> kept = user->GetQuestList().QuestSlots();
    auto content = FillQuestListInfo(*task->Result());
    if (!content) co_return;
    user->UpdateProfileQuestList(*content);
    SetupHomeButton();
    if (Popup()) Popup()->Setup();
    // Without earlier slots, as on a first load, there is nothing to compare.
    if (kept.empty()) co_return;
    co_await Seconds{ProgressBannerDelay};
    NotifyQuestProgress(kept, *content);
}

void QuestsManager::ResyncQuests() {
    // On an inactive object the request is dropped, not postponed.
    if (GetObject().ActiveInHierarchy()) StartRoutine(ResyncQuestsRoutine());
}

// The new date is not used here; the list is fetched again, and the server's answer decides which
// slots there are.
void QuestsManager::OnVipEndingDateChanged(DateTime) {
    ResyncQuests();
}

// Refreshes the popup where SetQuestListTask sets it up anew, and shows no banners.
Routine QuestsManager::ResyncQuestsRoutine() {
    const Answer<QuestsResponse> task = co_await FetchQuestList();
    if (!task) co_return;
    auto content = FillQuestListInfo(*task->Result());
    if (!content) co_return;
    App::PrivateUser()->UpdateProfileQuestList(*content);
    if (Popup()) Popup()->RefreshQuestsPopup();
    SetupHomeButton();
}

void QuestsManager::UpdateQuestsPush(const Json& body) {
    // A push can arrive when there is no app or no profile to update.
    if (!App::IsValid() || !App::PrivateUser()) return;
    // The body is read as a claim answer, but only its quests are used. A reward in it is not
    // credited here.
    const auto answer = FromJson<ClaimQuestResponse>(body);
    auto content = FillQuestListInfo(answer);
    if (!content) return;
    App::PrivateUser()->UpdateProfileQuestList(*content);
    if (Popup()) Popup()->RefreshQuestsPopup();
}

void QuestsManager::ClaimQuestProcess(UniqueId questId, int questIndex, Ref<SceneObject> originTransform,
                                      Ref<SceneObject> targetTransform) {
    StartRoutine(ClaimQuestRoutine(questId, questIndex, originTransform, targetTransform));
}

Routine QuestsManager::ClaimQuestRoutine(UniqueId questId, int questIndex, Ref<SceneObject> originTransform,
                                         Ref<SceneObject> targetTransform) {
    // A named local, so the scope lasts across each wait until the routine ends.
    const Analytics::CurrencyScope contexts(QuestKind);
    Log::Info("Claiming quest. Index = {}", questIndex);
    const auto user = App::PrivateUser();
    const auto chest = user->GetQuestList().QuestChest();
    // Read before the request, because the answer's callback credits the reward. The popup later
    // gets the old total and the gain apart, for example 30 and 20.
    const int old = chest ? chest->currentUnlockPoints : 0;
    // A full chest has to be opened before another quest can be claimed. At 100 of 100 points the
    // claim ends here with an error and no request is sent.
    if (chest && old >= chest->UnlockPoints()) {
        ShowError(_claimErrorTitle, _claimErrorContent, false);
        Popup()->EnableCompleteButton(questIndex, true);
        co_return;
    }

    // Switched off before the request, so that a second press cannot send the same claim again.
    // Each early exit switches it back on.
    Popup()->EnableCompleteButton(questIndex, false);
    Popup()->ShowItemLoading(true, questIndex, false);
    const auto task = ClaimQuest(questId);
    co_await task;
    Popup()->ShowItemLoading(false, questIndex, false);
    // A failed claim shows no error popup; it is logged, and the button returns for another try.
    if (Failed(task)) {
        if (task->Exception()) Log::Warning("{}", Explain(task->Exception()));
        Popup()->EnableCompleteButton(questIndex, true);
        co_return;
    }

    const ClaimQuestResponse& answer = *task->Result();
    // An answer without a reward becomes an empty one, so the code below needs no null checks for
    // it.
    const Reward reward = answer.reward ? *answer.reward : Reward();
    const int points = reward.questChestPoints ? reward.questChestPoints->amount : 0;
    int flights = 0;
    // Queues a flight and counts it, as the count sets the length of the wait below.
    const auto fly = [&](int index) {
        UIRewardAnimation::CacheAnimation({index, FlyingIcons, originTransform, nullptr});
        ++flights;
    };
    if (reward.Hard() >= 1) fly(HardIndex);
    if (reward.Soft() >= 1) fly(SoftIndex);
    if (points > 0) {
        // Only the quest points are given a target, the one passed in by the caller.
        UIRewardAnimation::CacheAnimation({QuestPointsIndex, FlyingIcons, originTransform, targetTransform});
        ++flights;
    }
    UIRewardAnimation::PlayCachedAnimations(false);

    if (auto content = FillQuestListInfo(answer)) user->UpdateProfileQuestList(*content);
    SetupHomeButton();
    Popup()->PlayQuestClaimAnimation(questIndex);
    // Waits 0.7 seconds for each kind of reward queued, so hard currency with quest points takes
    // 1.4 seconds. With nothing queued the wait is zero.
    co_await Seconds{static_cast<float>(flights) * SecondsPerFlight};

    // Weapons, characters and consumables are shown on the chest screen, which gets a null chest
    // here because these cards come from a quest.
    if (!reward.weapons.empty() || !reward.characters.empty() || !reward.consumables.empty()) {
        auto cards = std::make_shared<Reward>();
        cards->AddCardReward(reward);
        Popup()->Back();
        App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                             std::make_shared<ChestStateParameter>(cards, nullptr));
        Popup()->RefreshQuestsPopup();
    } else {
        Popup()->RefreshAfterClaim(old, points);
    }
}

void QuestsManager::SkipQuestProcess(int questToSkipIndex) {
    Log::Info("Starting to skip quest in slot: {}", questToSkipIndex);
    // Decided when the confirmation opens and captured below, so a skip offered as free stays free
    // when it is confirmed.
    const bool free = App::PrivateUser()->GetQuestList().HasFreeSkip();
    const int cost = free ? 0 : GameCatalog::Rules().quests.skipHardCurrencyCost;
    const auto popup = PopupManager::Instance()->ShowScreen<SkipConfirmationPopup>();
    if (!popup) return;
    popup->Setup(
        cost,
        [self = Ref(this), questToSkipIndex, free] {
            // The confirmation can stay open longer than this manager lives.
            if (!self) return;
            // Only a paid price is read again from the rules at this point.
            const int price = free ? 0 : GameCatalog::Rules().quests.skipHardCurrencyCost;
            self->StartRoutine(self->SkipQuestProcessAsync(questToSkipIndex, price));
        },
        nullptr);
}

Routine QuestsManager::SkipQuestProcessAsync(int index, int cost) {
    const Analytics::CurrencyScope contexts(QuestKind);
    const auto user = App::PrivateUser();
    // Checked before any request. With a cost of 50 and 20 in the wallet, the currency popup is
    // set up for the missing 30.
    if (!user->Wallet().HasEnoughHardCurrency(cost)) {
        if (const auto popup = PopupManager::Instance()->ShowScreen<CurrencyPopup>())
            popup->Setup(StorePackData::PackCategory::Hard, cost - user->HardCurrency());
        co_return;
    }
    const auto& slots = user->GetQuestList().QuestSlots();
    // The list may have changed while the confirmation was open, so the index is checked against
    // the current slots.
    if (index < 0 || index >= std::ssize(slots)) co_return;
    Popup()->ShowItemLoading(true, index, false);
    // The id is taken before the wait. The slots reference points into the profile, so do not use
    // it after the wait, when the list may have been replaced.
    const auto task = SkipQuest(slots[static_cast<size_t>(index)]->GetUniqueId(), cost);
    co_await task;
    Popup()->ShowItemLoading(false, index, false);
    if (Failed(task)) {
        ShowError(_skipQuestErrorTitle, _skipQuestErrorContent, true);
        co_return;
    }
    // Charged only after the server has accepted the skip, so a failed one costs nothing.
    user->Wallet().DebitHardCurrency(cost);
    // A copy, because the time of the last skip is overwritten before the content is built.
    QuestsResponse answer = *task->Result();
    // Every skip, free or paid, starts the free skip's cooldown again.
    answer.lastSkipped = App::UtcNow();
    auto content = FillQuestListInfo(answer);
    if (!content) co_return;
    // The profile's points win over those in the answer: with 40 in the profile and 0 in the
    // answer, the new chest item gets 40. If the answer had no chest id, both are the same object
    // and nothing changes.
    if (const auto& current = user->GetQuestList().QuestChest(); current && content->questChest)
        content->questChest->currentUnlockPoints = current->currentUnlockPoints;
    user->UpdateProfileQuestList(*content);
    Popup()->UpdateQuest(index);
}

void QuestsManager::OpenQuestChestProcess() {
    StartRoutine(OpenQuestChestRoutine());
}

Routine QuestsManager::OpenQuestChestRoutine() {
    const Analytics::CurrencyScope contexts(QuestKind);
    Log::Info("Opening Quest Chest");
    // The chest has no slot, so -1 stands in for the index and the last flag selects the chest.
    Popup()->ShowItemLoading(true, -1, true);
    // Ends the busy look on each way out, the failure and the unknown next chest included.
    const ScopeExit loading{[popup = Popup()] {
        if (popup) popup->ShowItemLoading(false, -1, true);
    }};
    // Holds the chest being opened, because the profile gets the next one below while the chest
    // screen and the analytics still need this one.
    const auto opened = App::PrivateUser()->GetQuestList().QuestChest();
    const auto task = OpenQuestChest();
    co_await task;
    if (Failed(task)) {
        ShowError(_openChestErrorTitle, _openChestErrorContent, true);
        co_return;
    }
    const OpenQuestChestResponse& answer = *task->Result();
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(answer.reward, opened));
    if (opened && answer.reward) Analytics::OpenChest(*opened, *answer.reward);
    const auto next = CreateQuestChestItem(answer.chestId, answer.unlockPoints);
    // When the next chest is unknown, the profile keeps its current one and the popup is not
    // closed here.
    if (!next) co_return;
    App::PrivateUser()->UpdateProfileQuestChest(next);
    SetupHomeButton();
    Popup()->UpdateChest(next);
    Popup()->Back();
}

void QuestsManager::CountDownFinished(int questIndex) {
    StartRoutine(CountDownFinishedRoutine(questIndex));
}

Routine QuestsManager::CountDownFinishedRoutine(int questIndex) {
    Popup()->ShowItemLoading(true, questIndex, false);
    // Whether the fetch fails or the slot is still waiting, the row must not stay busy.
    const ScopeExit loading{[popup = Popup(), questIndex] {
        if (popup) popup->ShowItemLoading(false, questIndex, false);
    }};
    // Calls GetQuestList directly, not FetchQuestList, so only this row looks busy and not the
    // whole popup.
    const auto task = GetQuestList();
    co_await task;
    if (Failed(task)) {
        LogFetchFailure(task->Exception());
        co_return;
    }
    const QuestsResponse& answer = *task->Result();
    // The range is tested first because the later parts index the list. With two entries, index 2
    // counts as not filled, and so does an empty id or the VIP placeholder.
    const bool filled =
        questIndex >= 0 && questIndex < std::ssize(answer.quests) &&
        !answer.quests[static_cast<size_t>(questIndex)].id.IsEmpty() &&
        !(_emptyVipQuestData && answer.quests[static_cast<size_t>(questIndex)].id == _emptyVipQuestData->GetUniqueId());
    // A slot that is still waiting leaves the profile and the popup's rows as they were.
    if (!filled) {
        Log::Info("Quest response with index {} is empty", questIndex);
        co_return;
    }
    auto content = FillQuestListInfo(answer);
    if (!content) co_return;
    App::PrivateUser()->UpdateProfileQuestList(*content);
    Popup()->UpdateQuestAfterCountdown(questIndex);
}

// The claim error keeps its title as translated, while the skip and chest errors pass true for an
// upper-case one.
void QuestsManager::ShowError(const Ref<LocalizationKey>& title, const Ref<LocalizationKey>& content, bool upperTitle) {
    const std::string heading = title->GetLocalized();
    PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(upperTitle ? Text::ToUpper(heading) : heading,
                                                              content->GetLocalized());
}
