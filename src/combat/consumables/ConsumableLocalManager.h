#pragma once
#include "engine/scene/Component.h"

class ConsumableDataItem;
class LocalConsumable;

/// Keeps the first-person views of a player's consumables. Only the person who plays this process has any.
class ConsumableLocalManager final : public Engine::Component {
    ENGINE_COMPONENT(ConsumableLocalManager)

public:
    /// Replaces the views. Null items are left out.
    void CreateConsumables(const std::vector<std::shared_ptr<ConsumableDataItem>>& items);
    /// Whether a view shown now would be seen.
    bool HandsInView() const;
    /// Takes the item in hand and starts its throw. Nothing while the hands are out of view: the throw could not
    /// play, and the item would still be in hand when they come back.
    void SetActive(const ConsumableDataItem& item);
    void DisableAll();

    void OnStarted() override;

private:
    Ref<Engine::SceneObject> _localConsumableSlot;
    std::vector<Ref<LocalConsumable>> _localConsumables;
};
