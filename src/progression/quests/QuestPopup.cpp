/*
 * Builds the quest list from the player's profile and passes taps on to the QuestsManager; the
 * popup itself changes no quest data. Rows are made first and filled afterwards, open slots before
 * locked ones, and a row belongs to the slot with the same index. After a claim the rows are
 * thrown away and made anew, and the crate's bar then runs from the old points to the new.
 */
#include "progression/quests/QuestPopup.h"

#include "app/App.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/QuestData.h"
#include "data/items/ChestDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/quests/QuestRows.h"
#include "progression/quests/QuestsManager.h"
#include "store/SubscriptionPopUp.h"

using namespace Engine;

DESCRIBE(QuestPopup,
         FIELDS(_questListItemTemplate, _questListChest, _questPointsIcon, _questListBlockedTemplate, _container,
                _popupLoading),
         OPTIONAL(QuestsManager), PROPERTIES(SlotCount, BlockedCount))

namespace {

QuestList& List() {
    return App::PrivateUser()->GetQuestList();
}

bool VipEnabled() {
    return GameCatalog::Rules().featureToggle.vipEnabled;
}

// The last entry is taken as the highest rank, so the rank table must be sorted upwards and must
// not be empty.
const GameInfo::PlayerRankInfo& LastRank() {
    return GameCatalog::Rules().player.ranks.back();
}

// With VIP switched off no locked VIP rows are made, whatever the rank table says.
int MaxVip() {
    return VipEnabled() ? LastRank().unlockedVipQuests : 0;
}

/// The rank, as shown, that first gives `slots` slots of that kind; 0 when none does.
int UnlockRankFor(int slots, bool vip) {
    // The rank in the data is one below the shown one: if the first entry with 3 slots has rank 4,
    // the result is 5.
    for (const GameInfo::PlayerRankInfo& rank : GameCatalog::Rules().player.ranks)
        if ((vip ? rank.unlockedVipQuests : rank.unlockedQuests) == slots) return rank.rank + 1;
    return 0;
}

} // namespace

void QuestPopup::Setup() {
    // The manager lives with the menu rather than with the popup.
    if (!QuestsManager) QuestsManager = Engine::Scenes::FindComponent<::QuestsManager>();
    const QuestList& list = List();
    // Until the profile has both the crate and some slots there is nothing to draw, so only the
    // loading cover appears and a later Setup must fill the list.
    if (!list.QuestChest() || list.QuestSlots().empty()) return ShowPopupLoading(true);
    _slotsMade = _blockedMade = true;
    InstantiateTemplates();
    FillSlots();
    InstantiateBlockedSlots();
    FillBlockedSlots();
    UpdateChest(list.QuestChest());
}

void QuestPopup::ShowPopupLoading(bool active) {
    SetShown(_popupLoading, active);
}

Ref<SceneObject> QuestPopup::InstantiateTemplate(const Ref<SceneObject>& rowTemplate) {
    const Ref<SceneObject> row = Instantiate(rowTemplate, Ref<SceneObject>(&_container->GetObject()));
    row->SetActive(true);
    row->SetLocalPosition({});
    row->SetLocalScale(Vector3::One);
    row->SetLocalRotation(Quaternion::Identity);
    return row;
}

void QuestPopup::InstantiateTemplates() {
    // Adds only the missing rows, so another Setup reuses those already there; surplus rows go
    // only through DestroyAllSlots.
    while (std::ssize(_instantiatedSlots) < std::ssize(List().QuestSlots()))
        _instantiatedSlots.push_back(
            InstantiateTemplate(Ref<SceneObject>(&_questListItemTemplate->GetObject()))->GetComponent<QuestListItem>());
}

void QuestPopup::FillSlots() {
    for (int index = 0; index < std::ssize(List().QuestSlots()); ++index) UpdateQuest(index);
}

void QuestPopup::InstantiateBlockedSlots() {
    // One locked row for each slot still to be won: with 4 normal and 2 VIP slots at the last rank
    // and 3 slots held, 3 rows are wanted. Holding more than the last rank lists makes this
    // negative, hence the floor at 0 below.
    const int wanted = LastRank().unlockedQuests + MaxVip() - static_cast<int>(List().QuestSlots().size());
    while (std::ssize(_instantiatedBlockedSlots) > std::max(wanted, 0)) {
        Engine::Destroy(Ref<Object>(&_instantiatedBlockedSlots.back()->GetObject()));
        _instantiatedBlockedSlots.pop_back();
    }
    while (std::ssize(_instantiatedBlockedSlots) < wanted)
        _instantiatedBlockedSlots.push_back(
            InstantiateTemplate(Ref<SceneObject>(&_questListBlockedTemplate->GetObject()))
                ->GetComponent<QuestListBlocked>());
}

void QuestPopup::FillBlockedSlots() {
    const auto& slots = List().QuestSlots();
    const Ref<QuestData> waitingVip = QuestsManager ? QuestsManager->EmptyVipQuestData() : nullptr;
    int vipCount = 0;
    // A waiting VIP slot is known by its id, which is compared first, so only the other slots are
    // asked for their Info.
    for (const auto& slot : slots)
        if ((waitingVip && slot->GetUniqueId() == waitingVip->GetUniqueId()) || slot->Info().IsVip()) ++vipCount;
    const int normalShown = static_cast<int>(slots.size()) - vipCount;
    const int missingNormal = LastRank().unlockedQuests - normalShown;
    int row = 0;
    // Normal rows come first. With 4 normal and 2 VIP slots at the last rank and 3 held, 1 of them
    // VIP, normal slots 3 and 4 fill rows 0 and 1, and VIP slot 2 goes to row 2.
    for (int slot = normalShown + 1; slot <= LastRank().unlockedQuests && row < std::ssize(_instantiatedBlockedSlots);
         ++slot)
        _instantiatedBlockedSlots[static_cast<size_t>(row++)]->Setup(UnlockRankFor(slot, false), false);
    // VIP rows start after the missing normal ones; the floor at 0 keeps the index valid when the
    // player holds more normal slots than the last rank lists.
    row = std::max(missingNormal, 0);
    for (int slot = vipCount + 1; slot <= MaxVip() && row < std::ssize(_instantiatedBlockedSlots); ++slot)
        _instantiatedBlockedSlots[static_cast<size_t>(row++)]->Setup(UnlockRankFor(slot, true), true);
}

void QuestPopup::UpdateChest(const std::shared_ptr<ChestDataItem>& questChest) {
    if (questChest && _questListChest)
        _questListChest->Setup(questChest->Title(), questChest->Data()->Icon(), questChest->currentUnlockPoints,
                               questChest->UnlockPoints());
}

void QuestPopup::UpdateChestAfterClaim(int oldQuestPointsAmount, int questPointsReward, int requiredQuestPoints) {
    if (_questListChest)
        _questListChest->ChestClaimAnimation(oldQuestPointsAmount, questPointsReward, requiredQuestPoints);
}

void QuestPopup::UpdateQuest(int questIndex) {
    const auto& slots = List().QuestSlots();
    if (questIndex < 0 || questIndex >= std::ssize(_instantiatedSlots) || questIndex >= std::ssize(slots)) return;
    const Ref<QuestListItem> row = _instantiatedSlots[static_cast<size_t>(questIndex)];
    if (!row) return;
    const auto slot = slots[static_cast<size_t>(questIndex)];
    const Ref<QuestData> waiting = QuestsManager ? QuestsManager->EmptyQuestData() : nullptr;
    const Ref<QuestData> waitingVip = QuestsManager ? QuestsManager->EmptyVipQuestData() : nullptr;
    // The two placeholder ids decide first; only a real quest is asked whether it is VIP.
    const bool isVipQuest =
        waitingVip && slot->GetUniqueId() == waitingVip->GetUniqueId()
            ? true
            : (waiting && slot->GetUniqueId() == waiting->GetUniqueId() ? false : slot->Info().IsVip());
    row->Setup(slot, questIndex, QuestsManager);

    if (const Ref<Button> skip = row->SkipButton()) {
        // A row can be filled many times, so the old handler is removed first; otherwise one tap
        // would start the skip twice.
        skip->onClick.Clear();
        skip->onClick.Add(this, [manager = QuestsManager, questIndex] {
            if (manager) manager->SkipQuestProcess(questIndex);
        });
    }
    if (const Ref<Button> claim = row->ClaimButton()) {
        claim->onClick.Clear();
        const Ref<SceneObject> origin = row->GetObject().Find("Content/CompleteButton");
        // Id, index and kind are captured as values, so the handler stays with the quest it was
        // made for until the row is updated again.
        claim->onClick.Add(this, [manager = QuestsManager, id = slot->GetUniqueId(), questIndex, isVipQuest, origin,
                                  target = _questPointsIcon] {
            // VIP is checked at the tap rather than when the row is filled, so a subscription
            // gained meanwhile counts at once. Without it the tap offers the subscription and
            // claims nothing.
            if (isVipQuest && !App::PrivateUser()->HasVip()) {
                if (const auto popup = PopupManager::Instance()->ShowScreen<SubscriptionPopUp>())
                    popup->Setup("QuestsPopup");
                return;
            }
            if (manager) manager->ClaimQuestProcess(id, questIndex, origin, target);
        });
    }
    // The fitter is handed over first, since UpdateScrollContentSize does nothing without one.
    row->SetParentContentSizeFitter(_container);
    row->UpdateScrollContentSize();
}

void QuestPopup::UpdateQuestAfterCountdown(int questIndex) {
    UpdateQuest(questIndex);
}

void QuestPopup::RefreshQuestsPopup() {
    DestroyAllSlots();
    DestroyAllBlockedSlots();
    Setup();
}

void QuestPopup::RefreshAfterClaim(int oldQuestPointsAmount, int questPointsReward) {
    DestroyAllSlots();
    DestroyAllBlockedSlots();
    InstantiateTemplates();
    FillSlots();
    InstantiateBlockedSlots();
    FillBlockedSlots();
    const auto& chest = List().QuestChest();
    if (chest) {
        // This sets the new points and builds the crate's model. The animation needs that model,
        // and if it cannot run because the crate is inactive, the bar already stands at the right
        // value.
        UpdateChest(chest);
        // The bar runs up from the old points rather than jumping.
        UpdateChestAfterClaim(oldQuestPointsAmount, questPointsReward, chest->UnlockPoints());
    }
}

void QuestPopup::PlayQuestClaimAnimation(int questIndex) {
    if (questIndex >= 0 && questIndex < std::ssize(_instantiatedSlots) &&
        _instantiatedSlots[static_cast<size_t>(questIndex)])
        _instantiatedSlots[static_cast<size_t>(questIndex)]->PlayQuestClaimAnimation();
}

// Switching off needs the same index and flag as switching on: the chosen row shows its loading
// cover while the others block input, and each state is undone only by its own call. An index
// outside the list, such as -1, blocks all rows.
void QuestPopup::ShowItemLoading(bool active, int questIndex, bool isQuestChestAction) {
    if (_questListChest) {
        if (isQuestChestAction)
            _questListChest->ShowLoading(active);
        else
            _questListChest->BlockInput(active);
    }
    for (int index = 0; index < std::ssize(_instantiatedSlots); ++index) {
        const Ref<QuestListItem>& row = _instantiatedSlots[static_cast<size_t>(index)];
        if (!row) continue;
        if (index == questIndex)
            row->ShowLoading(active, true);
        else
            row->BlockInput(active);
    }
}

void QuestPopup::EnableCompleteButton(int questIndex, bool enable) {
    if (questIndex >= 0 && questIndex < std::ssize(_instantiatedSlots) &&
        _instantiatedSlots[static_cast<size_t>(questIndex)])
        _instantiatedSlots[static_cast<size_t>(questIndex)]->EnableCompleteButton(enable);
}

void QuestPopup::DestroyAllSlots() {
    // The row's whole scene object is destroyed, not just the component, and the list is emptied
    // so that InstantiateTemplates makes every row anew.
    for (const Ref<QuestListItem>& row : _instantiatedSlots)
        if (row) Engine::Destroy(Ref<Object>(&row->GetObject()));
    _instantiatedSlots.clear();
    _slotsMade = false;
}

void QuestPopup::DestroyAllBlockedSlots() {
    for (const Ref<QuestListBlocked>& row : _instantiatedBlockedSlots)
        if (row) Engine::Destroy(Ref<Object>(&row->GetObject()));
    _instantiatedBlockedSlots.clear();
    _blockedMade = false;
}
