/*
 * Keeps an object's hit points, applies damage and healing where they are dealt, and mirrors the
 * result on clients. A hit passes CanBeHurt, is attributed, goes through ApplyDamage, and ends in
 * ReportKill or in a damage notice. The server stores the new value and marks it dirty, and
 * clients announce it when the sync state arrives; offline there is no sync, so the same steps
 * announce at once. Store changes the value without an event, Announce with one.
 */
#include "player/health/Health.h"

#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "core/Constants.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "presentation/shell/WorldToScreenHudItem.h"

using namespace Engine;
using namespace Constants::NetworkMessages;

DESCRIBE(Health,
         FIELDS(_maxHealth, destroyOnDeath, _offset, _alwaysVisible, _allyColor, _enemyColor, _allyColorBG,
                _enemyColorBG),
         OPTIONAL(_hudItem, _slider, _healthBar, _barBg, _rankIcon, _revengeIcon, _weapon, _nickname),
         PROPERTIES(CurrentHealth, MaxHealth, IsAlive, IsEnemy, AssyntoticDamage, Contributors),
         OVERLOAD(TakeDamage, float, Ref<NetworkIdentity>, Vector3, bool), METHODS(Kill))

namespace {

constexpr float HealingWindowSeconds = 1;

} // namespace

void Health::WhoDidMsg::Serialize(NetworkWriter& writer) const {
    // Deserialize must read the same fields in the same order.
    writer.Write(whoId, damageTaken, damagePower, damagePercent, dataId);
}

void Health::WhoDidMsg::Deserialize(NetworkReader& reader) {
    reader.Read(whoId, damageTaken, damagePower, damagePercent, dataId);
}

void Health::OnCreated() {
    _player = GetComponent<PlayerController>();
    _registerKill = static_cast<bool>(_player);
    _currentHealth = _maxHealth;
}

void Health::OnStarted() {
    if (IsServer()) return;
    // New and old are equal here; the call just hands listeners and the bar their starting value.
    if (IsOffline()) Announce(_currentHealth);
    if (IsLocalPlayer()) {
        NetworkClient::Main().Handle(DamageMsgId, this, &Health::NotifyDamage);
        NetworkClient::Main().Handle(EliminationMsgId, this, &Health::NotifyElimination);
        NetworkClient::Main().Handle(EliminatedMsgId, this, &Health::NotifyEliminated);
    }
    SetUpBar();
}

// ---- The value ----

void Health::SetMaxHealth(float health) {
    _maxHealth = health;
    SetCurrentHealth(health);
}

void Health::SetCurrentHealth(float health) {
    if (Math::Approximately(health, _currentHealth)) return;
    // Announces the old value with the new, and then takes the new.
    Announce(health);
}

void Health::Announce(float health) {
    // Raised before Store, so a handler that asks CurrentHealth or IsAlive still gets the old
    // answer. The bar comes last because it reads the stored value.
    OnHealthChanged.Raise(health, _currentHealth);
    Store(health);
    ShowHealthOnBar();
}

void Health::Store(float health) {
    const bool wasAlive = IsAlive();
    _currentHealth = health;
    // Going from 30 to 10 wakes nothing; going from 10 to 0, or from 0 to 100, does.
    if (IsAlive() != wasAlive && !IsServer()) WakeBar();
}

void Health::Respawn() {
    Store(_maxHealth);
    if (IsOffline()) Reset();
}

void Health::Reset() {
    _contributedDamage.clear();
    // SetCurrentHealth would return early on an unchanged value and announce nothing.
    Announce(_currentHealth);
}

void Health::Restore(float amount, bool onShot, int ident) {
    if (IsClient()) return;
    // If ident 3 calls first, it heals nothing; for the next second 3 heals and 5 is ignored. Once
    // the window closes, the next caller opens a new one, again without healing. Healing with
    // onShot neither needs nor opens a window.
    if (!onShot && !_receiveHealing) {
        _receiveHealing = true;
        _lastIdent = ident;
        return CallAfter(HealingWindowSeconds, &Health::CloseHealingWindow);
    }
    if (!onShot && ident != _lastIdent) return;
    Store(std::min(_currentHealth + amount, _maxHealth));
    if (IsOffline()) Announce(_currentHealth);
    MarkDirty();
}

void Health::WriteSyncState(NetworkWriter& writer, bool /*initial*/) {
    // The maximum does not travel, though the bar divides by it.
    writer.WriteFloat(_currentHealth);
}

void Health::ReadSyncState(NetworkReader& reader, bool /*initial*/) {
    Announce(reader.ReadFloat());
}

// ---- Damage ----

bool Health::CanBeHurt() const {
    // The result is out once a match has ended; what is still flying or burning until the restart may not change it.
    if (MatchManager::HasMatchEnded()) return false;
    // While Die runs its handlers the old health still stands and IsAlive is true, so without
    // _dying a second hit could kill twice.
    return !IsClient() && IsAlive() && !_dying && !(_player && _player->IsSafeRespawn());
}

std::vector<uint32_t> Health::Contributors() const {
    std::vector<uint32_t> ids;
    for (const IdentityRef& identity : _contributedDamage.Keys())
        if (identity) ids.push_back(identity->Id());
    return ids;
}

void Health::TakeDamage(float amount) {
    if (!CanBeHurt()) return;
    const WhoDidMsg message = ApplyDamage(amount, {});
    // A fall is still a death: the victim's screen, the kill feed and whoever hurt it on the way all learn of it,
    // though nobody is credited.
    if (!IsAlive()) ReportKill(Attribute(nullptr), message, false);
}

void Health::TakeDamage(float amount, IdentityRef attacker, Vector3 push, bool headShot) {
    if (!CanBeHurt()) return;
    // Must come before the damage: a bot may change hero as it dies, and the kill records the hero
    // that was hit.
    const Attribution by = Attribute(attacker);
    WhoDidMsg message = ApplyDamage(amount, push);
    if (by.identity) {
        message.whoId = {by.identity->Id()};
        // Entered before ReportKill, which reads the map for assists and then tells the
        // contributors.
        _contributedDamage.FindOrAdd(by.identity) += message.damageTaken;
    }
    if (!IsAlive()) return ReportKill(by, message, headShot);

    if (const ConnectionPtr& connection = Identity()->OwnerConnection()) connection->Send(DamageMsgId, message);
    // Takes the attacking object itself, while the message names the player behind it.
    if (attacker) PerformNofityDamage(attacker->GetObject(), message);
}

Health::WhoDidMsg Health::ApplyDamage(float amount, Vector3 push) {
    if (_player) _player->ApplyExternalForce(push);
    // With 50 of 100 health, a multiplier of 0.5 and an amount of 40, taken is 20, or 10 when
    // assyntotic. The message then carries power 40 and percent 0.2, a fraction. CanBeHurt has
    // ruled out a division by zero health.
    float taken = amount * _damageMultiplier;
    if (_assyntoticDamage) taken = taken * _currentHealth / _maxHealth;
    const WhoDidMsg message{.damageTaken = taken, .damagePower = amount, .damagePercent = taken / _currentHealth};

    const float health = _assyntoticDamage ? std::max(_currentHealth - taken, 1.0f) : _currentHealth - taken;
    // Before the new health is stored, so that death handlers can still read the old one.
    if (health <= 0) Die();
    if (IsOffline()) Announce(health);
    Store(health);
    MarkDirty();
    return message;
}

void Health::Die() {
    // A handler may set off a blast that reaches back here.
    _dying = true;
    const ScopeExit done{[this] { _dying = false; }};
    if (destroyOnDeath)
        Destroyed.Raise();
    else if (_delayNotify)
        StartRoutine(KilledDelayed());
    else
        Eliminated.Raise();
}

// Raises at least a frame after Die, so its handlers find the new health already stored.
Routine Health::KilledDelayed() {
    while (_delayNotify) co_await NextFrame{};
    Eliminated.Raise();
}

Ref<SceneObject> Health::FindOnClient(uint32_t objectId) {
    const IdentityRef identity = NetworkClient::Main().Find(objectId);
    return identity ? &identity->GetObject() : nullptr;
}

void Health::NotifyDamage(const WhoDidMsg& message) {
    PerformNofityDamage(FindOnClient(message.whoId.value), message);
}

void Health::PerformNofityDamage(Ref<SceneObject> attacker, const WhoDidMsg& message) {
    // Without an attacker there is no direction to show, so the notice is dropped.
    if (!attacker) return;
    const Vector3 direction = GetObject().InverseTransformDirection(attacker->Position() - GetObject().Position());
    OnDamageTaken.Raise(direction, message.damageTaken, message.damagePower, message.damagePercent);
}
