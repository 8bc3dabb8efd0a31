#pragma once
#include "data/items/ItemKinds.h"
#include "engine/net/NetworkedComponent.h"
#include "presentation/effects/FXHitMaterial.h"

class CharacterDataItem;
class LocalUltimate;
class PlayerController;
class RemoteUltimate;
class Ultimate;

/// A player's ultimate: its charge, its simulation and its two views. The charge is counted on the server or offline,
/// and reaches clients with the state.
class UltimateManager final : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(UltimateManager)

public:
    /// How much the hits of one category of weapon charge the ultimate.
    struct WeaponUltOffsets {
        DESCRIBED(WeaponUltOffsets)

        WeaponCategory category = WeaponCategory::unknown;
        float offset = 0;
    };

    Event<> OnShootUltimate;
    Event<> OnRecallUltimate;

    // The marks of a player's ultimate on every copy's top bar, by the owner's network object id.
    /// Its countdown begins: the seconds it lasts, the owner.
    static inline Event<float, uint32_t> UltimateCountdownStarted;
    /// It is in use; one end clears it, whatever the number of starts.
    static inline Event<uint32_t> UltimateMarkStarted, UltimateMarkEnded;

    /// Replaces the ability and its views with those of the loadout's hero, and empties the charge.
    void CreateUltimate();
    std::shared_ptr<CharacterDataItem> CurrentCharacter() const { return _currentCharacter; }
    Ref<Ultimate> GetUltimate() const { return _baseUltimate; }
    /// Empty on copies without a first-person view.
    Ref<LocalUltimate> GetLocalUltimate() const { return _localUltimate; }
    Ref<RemoteUltimate> GetRemoteUltimate() const { return _remoteUltimate; }

    // ---- Charge, in seconds ----

    float UltimateCoolDownTimer() const { return _ultimateCooldownTimer; }
    float UltimateCoolDownTime() const { return _ultimateCoolDownTime; }
    bool CanActivate() const { return _ultimateCooldownTimer >= _ultimateCoolDownTime; }
    /// Whether it charges at all, and how fast.
    bool UltimateActive() const { return _ultimateActive; }
    void SetUltimateActive(bool active) { _ultimateActive = active; }
    float IncrementSpeedMultiplier() const { return _incrementSpeedMultiplier; }
    void SetIncrementSpeedMultiplier(float multiplier) { _incrementSpeedMultiplier = multiplier; }
    void AddUltimateTime(float amount);
    /// The charge that a hit earns, whatever the state of the match or of the player.
    void OffsetCooldownTimer(WeaponCategory category, float amount);
    float GetOffsetByCategory(WeaponCategory category) const;

    // ---- Use ----

    bool UsingUltimate() const { return _usingUltimate; }
    /// On the server or offline; nothing while it is not charged.
    void ActivateUltimate();
    /// Shows the view that this copy has, until `ClientFinished`.
    void ActivateUltimateClient();
    /// One physics step.
    void UpdateUltimate();
    void ClientFinished();

    // ---- Feedback ----

    void ShootFeedback();
    void HitEffect(Vector3 position, Vector3 hitNormal, FXHitMaterial material);
    /// The mark on the owner's HUD card: on every client when called on the server, else here.
    void StartUltimateLog(uint32_t ownerId);
    void EndUltimateLog(uint32_t ownerId);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void CreateViews();
    Ref<RemoteUltimate> ShownRemoteUltimate() const;
    void ResetCharge();
    void UltimateEnded();
    void PlayerDied();
    void RpcStartUltimateLog(uint32_t ownerId);
    void RpcEndUltimateLog(uint32_t ownerId);

    Ref<Engine::SceneObject> _localWeaponSlot;
    std::vector<WeaponUltOffsets> _weaponUltOffsetses;

    Ref<PlayerController> _player;
    std::shared_ptr<CharacterDataItem> _currentCharacter;
    Ref<Ultimate> _baseUltimate;
    Ref<LocalUltimate> _localUltimate;
    Ref<RemoteUltimate> _remoteUltimate;
    float _ultimateCooldownTimer = 0;
    float _ultimateCoolDownTime = 240;
    float _incrementSpeedMultiplier = 1;
    bool _ultimateActive = true;
    bool _usingUltimate = false;
};
