/*
 * Builds one hidden first-person view per item for the local human, then shows the matching one
 * for a use. SetActive finds the view by its item data, hides every view and, if the hands can be
 * seen, prepares the arms, enables the view and starts its throw. The player's death hides them
 * all.
 */
#include "combat/consumables/ConsumableLocalManager.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "combat/consumables/LocalConsumable.h"
#include "data/items/ConsumableDataItem.h"
#include "player/controller/PlayerController.h"

DESCRIBE(ConsumableLocalManager, FIELDS(_localConsumableSlot))

void ConsumableLocalManager::OnStarted() {
    GetComponent<PlayerController>()->OnDied.Add(this, &ConsumableLocalManager::DisableAll);
}

void ConsumableLocalManager::CreateConsumables(const std::vector<std::shared_ptr<ConsumableDataItem>>& items) {
    PlayerController& player = *GetComponent<PlayerController>();
    if (!player.IsLocalHuman()) return;
    // The list is emptied before the views are retired, so it never holds a retired one.
    for (const Ref<LocalConsumable> view : std::exchange(_localConsumables, {})) Spawning::Retire(view);
    for (const auto& item : items) {
        if (!item) continue;
        const auto object = Spawning::HiddenView(item->Data()->ConsumableLocalTemplate(), _localConsumableSlot);
        _localConsumables.push_back(object->GetComponent<LocalConsumable>());
        _localConsumables.back()->Init(player, *item->Data());
    }
}

bool ConsumableLocalManager::HandsInView() const {
    return _localConsumableSlot->ActiveInHierarchy();
}

void ConsumableLocalManager::SetActive(const ConsumableDataItem& item) {
    const auto found = std::ranges::find(_localConsumables, item.Data(), [](auto view) { return view->Data(); });
    if (found == _localConsumables.end()) return;
    // The view of the last use may still be up, with its hand empty.
    DisableAll();
    if (!HandsInView()) return;
    LocalConsumable& view = **found;
    view.SetupArms();
    // DisableAll has just switched it off, so this runs OnEnabled even for a repeated use, which
    // shows the parts hidden at the last release.
    view.GetObject().SetActive(true);
    view.ShootAfterDelay();
}

void ConsumableLocalManager::DisableAll() {
    for (const Ref<LocalConsumable> view : _localConsumables) view->GetObject().SetActive(false);
}
