/*
 * Holds the popup's scene references and the rows it has made, and offers both the full build and
 * the partial updates. Setup comes first, since it finds the manager and makes the rows that the
 * calls with a quest index work on.
 */
#pragma once
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

class ChestDataItem;
class QuestList;
class QuestListBlocked;
class QuestListChest;
class QuestListItem;
class QuestsManager;

/// The quest list: a row for each of the player's slots, a locked row for each slot that a higher rank opens, and the
/// quest crate on top.
class QuestPopup final : public PopupWindow {
    ENGINE_COMPONENT(QuestPopup)

public:
    void Setup();
    void ShowPopupLoading(bool active);
    void InstantiateTemplates();
    void FillSlots();
    void InstantiateBlockedSlots();
    void FillBlockedSlots();
    Ref<Engine::SceneObject> InstantiateTemplate(const Ref<Engine::SceneObject>& rowTemplate);
    void UpdateChest(const std::shared_ptr<ChestDataItem>& questChest);
    void UpdateChestAfterClaim(int oldQuestPointsAmount, int questPointsReward, int requiredQuestPoints);
    void UpdateQuest(int questIndex);
    void UpdateQuestAfterCountdown(int questIndex);
    void RefreshQuestsPopup();
    // Takes the points from before the claim, because the profile is read for the new ones.
    void RefreshAfterClaim(int oldQuestPointsAmount, int questPointsReward);
    void PlayQuestClaimAnimation(int questIndex);
    void ShowItemLoading(bool active, int questIndex, bool isQuestChestAction);
    void EnableCompleteButton(int questIndex, bool enable);
    void DestroyAllSlots();
    void DestroyAllBlockedSlots();

    int SlotCount() const { return static_cast<int>(_instantiatedSlots.size()); }
    int BlockedCount() const { return static_cast<int>(_instantiatedBlockedSlots.size()); }

private:
    Ref<QuestListItem> _questListItemTemplate;
    Ref<QuestListChest> _questListChest;
    Ref<Engine::SceneObject> _questPointsIcon;
    Ref<QuestListBlocked> _questListBlockedTemplate;
    Ref<Engine::LayoutRect> _container;
    Ref<Engine::SceneObject> _popupLoading;
    // The member has the same name as its class and hides it inside this one, so the type must be
    // written with the leading colons.
    Ref<::QuestsManager> QuestsManager;

    // The position in this list is the slot's position in the profile's quest list.
    std::vector<Ref<QuestListItem>> _instantiatedSlots;
    std::vector<Ref<QuestListBlocked>> _instantiatedBlockedSlots;
    bool _slotsMade = false, _blockedMade = false;
};
