#pragma once
#include "base/DateTime.h"
#include "data/user/QuestList.h"
#include "presentation/shell/UiTypes.h"

class ChestDataItem;
class QuestData;
class QuestHomeButton;
class QuestPopup;
class UniqueId;
namespace HandlerResponses {
struct ClaimQuestResponse;
struct OpenQuestChestResponse;
struct QuestResponse;
struct QuestsResponse;
} // namespace HandlerResponses
namespace Framework {
template <class T> class TaskOf;
}

/// Keeps the player's quest list current and runs its flows: fetching, claiming, skipping, opening the quest chest, and
/// the wait of an emptied slot. It lives with the menus.
class QuestsManager final : public Engine::Component {
    ENGINE_COMPONENT(QuestsManager)

public:
    using QuestsResponse = HandlerResponses::QuestsResponse;
    using ClaimQuestResponse = HandlerResponses::ClaimQuestResponse;
    using OpenQuestChestResponse = HandlerResponses::OpenQuestChestResponse;
    template <class T> using Answer = std::shared_ptr<Framework::TaskOf<std::shared_ptr<T>>>;

    Ref<QuestData> EmptyQuestData() const { return _emptyQuestData; }
    Ref<QuestData> EmptyVipQuestData() const { return _emptyVipQuestData; }

    void Init();
    Answer<QuestsResponse> GetQuestList();
    Answer<ClaimQuestResponse> ClaimQuest(UniqueId questId);
    void ClaimQuestInternal(const std::shared_ptr<ClaimQuestResponse>& answer);
    void ClaimQuestProcess(UniqueId questId, int questIndex, Ref<Engine::SceneObject> originTransform,
                           Ref<Engine::SceneObject> targetTransform);
    Answer<OpenQuestChestResponse> OpenQuestChest();
    void OpenQuestChestInternal(const std::shared_ptr<OpenQuestChestResponse>& answer);
    void OpenQuestChestProcess();
    void SkipQuestProcess(int questToSkipIndex);
    Answer<QuestsResponse> SkipQuest(UniqueId questId, int cost);
    /// Empty when a chest in the answer is unknown.
    std::optional<QuestList::QuestlistContent> FillQuestListInfo(const QuestsResponse& answer);
    std::optional<QuestList::QuestlistContent> FillQuestListInfo(const ClaimQuestResponse& answer);
    /// Null for an unknown chest.
    std::shared_ptr<ChestDataItem> CreateQuestChestItem(UniqueId chestId, int currentQuestPoints);
    void UpdateQuestsPush(const Json& body);
    /// The handler of the update push, which the client keeps after this manager is gone: it does nothing then.
    static std::function<void(const Json&)> UpdateHandler(Ref<QuestsManager> manager);
    void CountDownFinished(int questIndex);
    void ResyncQuests();
    void OnVipEndingDateChanged(DateTime date);
    bool HasPendingQuestAction() const;
    void NotifyQuestProgress(const std::vector<std::shared_ptr<QuestDataItem>>& cachedQuests,
                             const QuestList::QuestlistContent& content);

    Routine ClaimQuestRoutine(UniqueId questId, int questIndex, Ref<Engine::SceneObject> originTransform,
                              Ref<Engine::SceneObject> targetTransform);
    Routine OpenQuestChestRoutine();
    Routine CountDownFinishedRoutine(int questIndex);

    bool IsPlaceholder(const QuestDataItem& slot) const;

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    /// The quest list, with the popup looking busy while it comes; none, logged, when the fetch failed.
    RoutineOf<Answer<QuestsResponse>> FetchQuestList();
    Routine SetQuestListTask();
    Routine ResyncQuestsRoutine();
    Routine SkipQuestProcessAsync(int index, int cost);
    std::vector<std::shared_ptr<QuestDataItem>>
    SlotsOf(const std::vector<HandlerResponses::QuestResponse>& quests) const;
    void SetupHomeButton();
    void ShowError(const Ref<LocalizationKey>& title, const Ref<LocalizationKey>& content, bool upperTitle);
    /// The popup lives with the others under the popup manager, which may come later in the scene.
    Ref<QuestPopup> Popup();

    Ref<QuestPopup> _questPopup;
    Ref<QuestHomeButton> _questHomeButton;
    Ref<QuestData> _emptyQuestData, _emptyVipQuestData;
    Ref<LocalizationKey> _claimErrorTitle, _claimErrorContent, _openChestErrorTitle, _openChestErrorContent,
        _skipQuestErrorTitle, _skipQuestErrorContent;
};
