#pragma once
#include "base/OrderedMap.h"
#include "core/Team.h"
#include "core/UniqueId.h"
#include "engine/math/Color.h"
#include "engine/net/Messages.h"
#include "engine/net/NetworkedComponent.h"

class CollectibleItemData;
class PlayerController;
class WorldToScreenHudItem;
enum class FeedbackAnimation;
enum class FeedbackMessage;
namespace Engine {
class Image;
class Label;
class Slider;
class Sprite;
} // namespace Engine

/// The hit points of a player or a deployable, with the bar that floats over it (player/health-bar). Only the server,
/// or an offline match, deals damage, heals and credits kills.
class Health final : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(Health)

public:
    /// Its frame shows and hides the bar over the head.
    static constexpr bool ForDrawing = true;
    /// Tells a client that it was hurt, that it was eliminated, or that someone whom it hurt was.
    struct WhoDidMsg {
        Engine::NetworkId whoId;
        /// After the victim's multipliers, and before.
        float damageTaken = 0, damagePower = 0;
        /// Of the health before the hit.
        float damagePercent = 0;
        std::string dataId;

        void Serialize(Engine::NetworkWriter& writer) const;
        void Deserialize(Engine::NetworkReader& reader);
    };

    /// Death, where damage is dealt; the old health can still be read. `Destroyed` takes its place with
    /// `destroyOnDeath`.
    Event<> Eliminated, Destroyed;
    /// The new health and the previous; on clients and offline.
    Event<float, float> OnHealthChanged;
    /// A hit that did not kill: where it came from, in this object's space; damage taken, power and percent.
    Event<Vector3, float, float, float> OnDamageTaken;
    /// Someone whom this player hurt was eliminated. The objects of these two events may be empty.
    Event<Ref<Engine::SceneObject>> OnElimination;
    /// This one was eliminated: by whom, and with what.
    Event<Ref<Engine::SceneObject>, Ref<CollectibleItemData>> OnEliminated;
    /// A kill, as every client hears of it: killer, victim, the side that the line is coloured by, the item that
    /// killed, and the assist. The players may be empty.
    static inline Event<Ref<PlayerController>, Ref<PlayerController>, Team, UniqueId, Ref<PlayerController>>
        KillReported;

    float MaxHealth() const { return _maxHealth; }
    /// Refills it too.
    void SetMaxHealth(float health);
    float CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(float health);
    bool IsAlive() const { return _currentHealth > 0; }
    /// The network ids of the players whose damage counts towards a kill of this life.
    std::vector<uint32_t> Contributors() const;

    float ReceiveDamageMultiplier() const { return _damageMultiplier; }
    void SetReceiveDamageMultiplier(float multiplier) { _damageMultiplier = multiplier; }
    /// Damage shrinks with the health that is left, which never falls below 1.
    bool AssyntoticDamage() const { return _assyntoticDamage; }
    void SetAssyntoticDamage(bool on) { _assyntoticDamage = on; }
    /// While set, a death's event and ragdoll are held back.
    bool DelayNotify() const { return _delayNotify; }
    void SetDelayNotify(bool delay) { _delayNotify = delay; }
    /// Whether its death counts towards the killer's streak.
    bool RegisterKill() const { return _registerKill; }
    void SetRegisterKill(bool registers) { _registerKill = registers; }

    /// What `Damageable` forwards.
    void TakeDamage(float amount, Ref<Engine::NetworkIdentity> attacker, Vector3 push, bool headShot);
    /// With no attacker and no credit; a death by it is told as any other.
    void TakeDamage(float amount);
    /// Damage of the maximum health, so multipliers and spawn protection still apply.
    void Kill() { TakeDamage(_maxHealth); }
    /// Without `onShot` the first call heals nothing, and opens a second in which only calls with its `ident` do.
    void Restore(float amount, bool onShot, int ident);
    void Respawn();
    /// Forgets who hurt it, and announces its health again.
    void Reset();

    // ---- The bar (HealthBar.cpp) ----

    bool IsEnemy() const { return _isEnemy; }
    void SetIsEnemy(bool isEnemy);
    void SetNick(const std::string& nick);
    void SetRank(int rank);
    bool AlwaysVisible() const { return _alwaysVisible; }
    void SetAlwaysVisible(bool always);
    /// For a second.
    void ShowEnemyBar();
    /// Teammates see the weapon.
    void SetEquipment(Ref<Engine::Sprite> weapon);
    void SetRevengeIcon(bool shown);
    void SetObserver(Ref<PlayerController> observer);
    /// What the bar floats over.
    void SetOwnerVisual(Ref<Engine::SceneObject> visual);
    Ref<WorldToScreenHudItem> HudItem() const { return _hudItem; }

    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    Engine::Channel SyncChannel() const override { return Engine::Channel::Unreliable; }

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    using IdentityRef = Ref<Engine::NetworkIdentity>;
    using PlayerRef = Ref<PlayerController>;

    /// Who is behind an attacking object.
    struct Attribution {
        /// The player's, where one is behind it.
        IdentityRef identity;
        PlayerRef player;
        /// The item that is shown for the kill, and the one that goes into the match's result.
        UniqueId shownItem, recordedItem;
        /// The player itself, rather than something of its own.
        bool direct = false;
        /// The hero that was hit. A bot picks another as it dies.
        UniqueId victimHero;
    };

    // Health.cpp
    bool IsOffline() const { return !IsServer() && !IsClient(); }
    bool CanBeHurt() const;
    WhoDidMsg ApplyDamage(float amount, Vector3 push);
    void Die();
    Routine KilledDelayed();
    void Announce(float health);
    /// Takes a new health; a bar that rests while it shows what it should wakes when life comes or goes.
    void Store(float health);
    void CloseHealingWindow() { _receiveHealing = false; }
    static Ref<Engine::SceneObject> FindOnClient(uint32_t objectId);
    void NotifyDamage(const WhoDidMsg& message);
    void PerformNofityDamage(Ref<Engine::SceneObject> attacker, const WhoDidMsg& message);

    // HealthKills.cpp
    Attribution Attribute(IdentityRef attacker) const;
    void ReportKill(const Attribution& by, WhoDidMsg message, bool headShot);
    void AwardKill(const Attribution& by, bool headShot);
    PlayerRef AwardAssists(IdentityRef killer);
    void SendKillInfo(const Attribution& by, PlayerRef assist);
    void NotifyContributedDamage();
    void NotifyElimination(const WhoDidMsg& message);
    void NotifyEliminated(const WhoDidMsg& message);
    void PerformNotifyEliminated(Ref<Engine::SceneObject> killer, UniqueId item);
    void Feedback_ShowMessage(PlayerController& recipient, FeedbackMessage message, FeedbackAnimation animationType);
    void Feedback_EarnPoints(PlayerController& recipient, FeedbackMessage message, int quantity);
    void Feedback_RegisterKill(PlayerController& recipient);
    void RpcFeedback_ShowMessage(FeedbackMessage message, FeedbackAnimation animationType, uint32_t playerId);
    void RpcFeedback_EarnPoints(FeedbackMessage message, int quantity, uint32_t playerId);
    void RpcFeedback_RegisterKill(uint32_t playerId);
    void RpcNotifyKill(uint32_t whoKill, uint32_t whoDied, Team killerTeam, std::string dataId,
                       uint32_t killerAssistId);
    void NotifyKill(PlayerRef killer, PlayerRef killed, PlayerRef assist, Team team, UniqueId item);
    Routine DropRagdoll(PlayerRef killed, Vector3 force);
    void CheckRevenge(PlayerController& killer, PlayerController& killed);
    Routine ShowRevengeDelayed();

    // HealthBar.cpp
    void SetUpBar();
    void ShowHealthOnBar();
    void ShowBar(bool shown);
    void WakeBar() { WakeHooks(HasFrame); }

    float _maxHealth = 100;
    bool destroyOnDeath = false;
    /// The bar's height above what it follows.
    float _offset = 4;
    bool _alwaysVisible = false;
    Color _allyColor, _enemyColor, _allyColorBG, _enemyColorBG;
    Ref<WorldToScreenHudItem> _hudItem;
    Ref<Engine::Slider> _slider;
    Ref<Engine::Image> _healthBar, _barBg, _rankIcon, _revengeIcon, _weapon;
    Ref<Engine::Label> _nickname;

    /// Empty on a deployable.
    PlayerRef _player;
    float _currentHealth = 100;
    float _damageMultiplier = 1;
    /// Since the last death, by the player behind it.
    OrderedMap<IdentityRef, float> _contributedDamage;
    bool _assyntoticDamage = false;
    bool _delayNotify = false;
    bool _registerKill = false;
    /// Inside the death event, while the old health still stands.
    bool _dying = false;
    bool _receiveHealing = false;
    int _lastIdent = 0;
    bool _isEnemy = false;
    float _hideDelay = 0;
    RoutineHandle delayedRevengeRoutine;
};
