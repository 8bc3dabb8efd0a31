#pragma once
#include "engine/scene/Component.h"

class ConsumableControllerBase;
class ConsumableDataItem;
class PlayerController;

/// Turns the use of a consumable into an object in the match. It lives on the application object.
class GameConsumableManager final : public Engine::Component {
    ENGINE_COMPONENT(GameConsumableManager)

public:
    static Ref<GameConsumableManager> Instance() { return _instance; }

    /// On every copy, when a consumable starts and when it is destroyed.
    Event<Ref<ConsumableControllerBase>> ActivateConsumable;
    Event<Ref<ConsumableControllerBase>> DeactivateConsumable;

    /// Tells everyone of the use, and activates it after its delay if the caster lives that long.
    void Prepare(std::shared_ptr<ConsumableDataItem> item, Ref<PlayerController> caster, bool isSinglePlayer);
    /// Puts it into the match at once. Empty without a caster.
    Ref<ConsumableControllerBase> Activate(const std::shared_ptr<ConsumableDataItem>& item,
                                           Ref<PlayerController> caster, bool isSinglePlayer);

    void RegisterActiveConsumable(ConsumableControllerBase& consumable) const;
    void UnregisterActiveConsumable(ConsumableControllerBase& consumable) const;

    void OnCreated() override { _instance = this; }

private:
    Routine ActivateDelayed(std::shared_ptr<ConsumableDataItem> item, Ref<PlayerController> caster,
                            bool isSinglePlayer);

    static inline Ref<GameConsumableManager> _instance;
};
