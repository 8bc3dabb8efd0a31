#include "hud/Hud.h"

#include "combat/consumables/AttachedConsumable.h"
#include "combat/consumables/ConsumableFPFXs.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "player/input/InputManager.h"
#include "player/view/PlayerArmsModel.h"

// What the HUD hears of the match. Gameplay raises these whether or not a HUD exists (the match server has none),
// so they are heard from the HUD's creation to its end, when it asked `Hud::Instance` before.

void Hud::ListenToGameplay() {
    PlayerController::LocalPlayerSetUp.Add(this, &Hud::SetPlayer);
    UltimateManager::UltimateCountdownStarted.Add(this, &Hud::LogUltimtate);
    UltimateManager::UltimateMarkStarted.Add(this, &Hud::StartUltimate);
    UltimateManager::UltimateMarkEnded.Add(this, &Hud::EndUltimate);
    WeaponManager::LocalWeaponsReplaced.Add(this, &Hud::ChangedWeapons);
    LocalWeapon::Fired.Add(this, &Hud::ShootCrosshair);
    InputManager::ScopeToggled.Add(this, &Hud::Scope);
    InputManager::SwitchWeaponShown.Add(this, &Hud::SetShowSwitchWeapon);
    InputManager::ManualShootShown.Add(this, &Hud::SetLeftShootButtonState);
    InputManager::TargetAtRange.Add(this, &Hud::AtRange);
    Health::KillReported.Add(this, &Hud::OnKillReported);
    AttachedConsumable::ScreenEffectShown.Add(this, [this](ConsumableFPFXs::ConsumableFPFXType effect, bool shown) {
        _consumableFpfXs->SetConsumableFX(effect, shown);
    });
    PlayerArmsModel::RespawnSafeShown.Add(this, [this](bool safe) {
        _consumableFpfXs->SetConsumableFX(ConsumableFPFXs::ConsumableFPFXType::Shield, safe);
    });
}

void Hud::StopListeningToGameplay() {
    for (EventBase* event : std::initializer_list<EventBase*>{
             &PlayerController::LocalPlayerSetUp, &UltimateManager::UltimateCountdownStarted,
             &UltimateManager::UltimateMarkStarted, &UltimateManager::UltimateMarkEnded,
             &WeaponManager::LocalWeaponsReplaced, &LocalWeapon::Fired, &InputManager::ScopeToggled,
             &InputManager::SwitchWeaponShown, &InputManager::ManualShootShown, &InputManager::TargetAtRange,
             &Health::KillReported, &AttachedConsumable::ScreenEffectShown, &PlayerArmsModel::RespawnSafeShown})
        event->RemoveAll(this);
}

/// Kept for as long as the HUD lives, not just while it is bound: a lesson that hides the HUD still has it follow the
/// player it was given.
void Hud::ListenToPlayer(PlayerController& player) {
    player.EnemyHit.AddOnce(this, &Hud::ShowHitFeedback);
    player.ConsumablesShown.AddOnce(this, &Hud::SetConsumables);
    player.ConsumableUsed.AddOnce(this, &Hud::UpdateEquippedConsumableAmount);
    player.ConsumableTrackStarted.AddOnce(this, &Hud::ConsumableActive);
    player.ConsumableTrackStopped.AddOnce(this, &Hud::RestoreConsumable);
    player.ConsumableTimerChanged.AddOnce(this, &Hud::UpdateEquippedConsumableTimer);
    player.EnteredPlay.AddOnce(this, &Hud::DisableSpawnScreen);
}

void Hud::OnKillReported(Ref<PlayerController> killer, Ref<PlayerController> killed, Team team, UniqueId item,
                         Ref<PlayerController> assist) {
    ShowKillFeed(ShownName(killer), ShownName(killed), team, item, ShownName(assist));
}
