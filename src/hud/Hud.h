#pragma once
#include "base/NotBuilt.h"
#include "core/UniqueId.h"
#include "engine/scene/Component.h"
#include "match/Team.h"

class ConsumableDataItem;
class ConsumableFPFXs;
class PlayerController;

/// What is laid over a match.
class Hud final : public Engine::Component {
public:
    using Consumable = std::shared_ptr<ConsumableDataItem>;

    /// Empty outside a match.
    static Ref<Hud> Instance() {
        NOT_BUILT("Hud");
        return nullptr;
    }

    void SetPlayer(Ref<PlayerController>) {}
    void DisableSpawnScreen() {}
    void SetConsumables(const Consumable& /*offensive*/, const Consumable& /*defensive*/) {}
    void UpdateEquippedConsumableAmount(UniqueId, int /*amount*/) {}
    void UpdateEquippedConsumableTimer(UniqueId, float /*timer*/) {}
    void ConsumableActive(UniqueId) {}
    void RestoreConsumable(UniqueId) {}
    Ref<ConsumableFPFXs> ConsumableFPFX() const { return nullptr; }
    void ShowHitFeedback(float /*damage*/, float /*damageRamp*/, Vector3 /*hitPos*/) {}
    void ShowKillFeed(const std::string& /*killer*/, const std::string& /*victim*/, Team, UniqueId /*item*/,
                      const std::string& /*assist*/) {}
    void ChangedWeapons() {}
    void ShootCrosshair() {}
    void AtRange(bool) {}
    void Scope() {}
    void SetLeftShootButtonState(bool) {}
    void SetShowSwitchWeapon(bool) {}
    void LogUltimtate(float /*time*/, uint32_t /*ownerId*/) {}
    void StartUltimate(uint32_t /*ownerId*/) {}
    void EndUltimate(uint32_t /*ownerId*/) {}
};
