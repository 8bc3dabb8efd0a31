/*
 * Carries one player's ultimate from charging through use to its end. On the server or in single
 * player, physics steps and hits fill a timer that `CanActivate` compares with the cooldown time;
 * `ActivateUltimate` starts the ability, whose `EventEnded` leads back here to empty the charge.
 * Clients receive the timer and the in-use flag with the sync state, and show or hide the ultimate
 * through `ActivateUltimateClient` and `ClientFinished`. `CreateUltimate` comes first, since it
 * builds the ability and the views that the rest works on.
 */
#include "combat/ultimates/UltimateManager.h"

#include "base/Fields.h"
#include "combat/Spawning.h"
#include "combat/ultimates/LocalUltimate.h"
#include "combat/ultimates/RemoteUltimate.h"
#include "combat/ultimates/Ultimate.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/UltimateData.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/input/InputManager.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(UltimateManager::WeaponUltOffsets, FIELDS(category, offset))
DESCRIBE(UltimateManager, FIELDS(_localWeaponSlot, _weaponUltOffsetses),
         PROPERTIES(UltimateCoolDownTimer, UltimateCoolDownTime, CanActivate, UsingUltimate))

namespace {
constexpr float HitChargeFactor = 1.5f;

/// The local player neither shoots nor strikes by itself during an ultimate, and is helped to aim over its range.
void SetUpInput(bool usingUltimate, float skillRange) {
    const Ref<InputManager> input = InputManager::Instance();
    if (!input) return;
    input->AllowAutoShoot(!usingUltimate);
    input->SetAutoKnockingEnabled(!usingUltimate);
    // The range is passed at the end as well as at the start, while the release and the cleared
    // shot delay below belong to the start only.
    input->SetUltimateDistance(skillRange);
    if (!usingUltimate) return;
    input->UltimateRelease();
    input->SetShootDelayTimer(0);
}
} // namespace

void UltimateManager::OnCreated() {
    _player = GetComponent<PlayerController>();
    _player->OnDied.Add(this, &UltimateManager::PlayerDied);
}

void UltimateManager::CreateUltimate() {
    _currentCharacter = _player->CharacterItem();
    _ultimateCooldownTimer = 0;
    // Free use needs both single player and the setting. The cooldown time is then 0, so the
    // emptied timer already meets 0 >= 0 and the ultimate is ready at once.
    const bool isFree = MatchManager::IsSinglePlayer() && MatchManager::InfiniteUltimate();
    _ultimateCoolDownTime = isFree ? 0 : _currentCharacter->CurrentAttributes().ultimateCooldown;

    // Each field is emptied before its old object is retired, and stays empty if the new hero has
    // no ability template.
    Spawning::Retire(std::exchange(_baseUltimate, nullptr));
    Spawning::Retire(std::exchange(_localUltimate, nullptr));
    Spawning::Retire(std::exchange(_remoteUltimate, nullptr));
    const Ref<SceneObject> ability = _currentCharacter->Data()->Ultimate()->BaseUltimateTemplate();
    if (!ability) return;
    _baseUltimate = Instantiate(ability, GetObject())->GetComponent<Ultimate>();
    // The views come before `Setup`, which takes the local one. For a player who is not the local
    // human that reference is empty.
    CreateViews();
    _baseUltimate->Setup(*_player, _localUltimate);
    _baseUltimate->EventEnded.Add(this, &UltimateManager::UltimateEnded);
}

// The local human gets both views, any other player only the remote one. They stay hidden until
// `ActivateUltimateClient` shows one of them.
void UltimateManager::CreateViews() {
    const UltimateData& data = *_currentCharacter->Data()->Ultimate();
    if (_player->IsLocalHuman()) {
        _localUltimate =
            Spawning::HiddenView(data.LocalUltimateTemplate(), _localWeaponSlot)->GetComponent<LocalUltimate>();
        _localUltimate->SetUp(*_player);
    }
    const Ref<SceneObject> propSlot = _player->GetPerspectiveControl()->GetPlayerModel()->UltPropSlot();
    _remoteUltimate = Spawning::HiddenView(data.RemoteUltimateTemplate(), propSlot)->GetComponent<RemoteUltimate>();
    _remoteUltimate->SetUp(*_player);
}

void UltimateManager::OnPhysicsStep() {
    if (!IsServer() && !MatchManager::IsSinglePlayer()) {
        // A client's copy, which stays one, shows what the server charges and never steps.
        if (IsClient()) IdleHooks(HasPhysicsStep);
        return;
    }
    if (MatchManager::MatchRunning() && !_usingUltimate && _player->IsAlive()) AddUltimateTime(Time::PhysicsStepLength);
    // Marked on every step, charged or not. No other method here marks the state, so changes of
    // the in-use flag also go out this way.
    MarkDirty();
}

// The sum has no upper limit, so the timer can run past the cooldown time.
void UltimateManager::AddUltimateTime(float amount) {
    if (_ultimateActive) _ultimateCooldownTimer += amount * _incrementSpeedMultiplier;
}

// Unknown and special weapons weigh 1, the others what their row says. With a speed multiplier of
// 1, an amount of 2 at weight 0.5 adds 0.5 * 2 * 1.5 = 1.5 seconds, and from a special weapon 1 *
// 2 * 1.5 = 3.
void UltimateManager::OffsetCooldownTimer(WeaponCategory category, float amount) {
    const bool isWeighted = category != WeaponCategory::unknown && category != WeaponCategory::special;
    AddUltimateTime((isWeighted ? GetOffsetByCategory(category) : 1) * amount * HitChargeFactor);
}

// The first row of a category counts. Without a row the weight is 0, so those hits charge nothing.
float UltimateManager::GetOffsetByCategory(WeaponCategory category) const {
    const auto row = std::ranges::find(_weaponUltOffsetses, category, &WeaponUltOffsets::category);
    return row == _weaponUltOffsetses.end() ? 0 : row->offset;
}

void UltimateManager::ActivateUltimate() {
    if (!CanActivate()) return;
    // Set before `Activate`, so that an ability ending within that call has the flag cleared by
    // `UltimateEnded` and not set again afterwards.
    _usingUltimate = true;
    _ultimateCooldownTimer = 0;
    _baseUltimate->Activate();
}

void UltimateManager::ActivateUltimateClient() {
    // A client that has only just joined may hear of a player whose hero it has not built yet.
    if (!_baseUltimate) return;
    const CharacterParams& attributes = _currentCharacter->CurrentAttributes();
    // Raised before the views are looked at, so the countdown starts on this copy even if it has
    // none to show.
    UltimateCountdownStarted.Raise(attributes.duration, NetworkObjectId());
    if (_localUltimate) {
        _localUltimate->SetupArms();
        _localUltimate->GetObject().SetActive(true);
        _player->FpsCamera()->ResetHeadBob(_localUltimate->GetHeadBob(), _localUltimate->WeaponCamera());
        SetUpInput(true, attributes.skillRange);
        _baseUltimate->SetStartedTime(Time::Now());
    } else if (_remoteUltimate) {
        _remoteUltimate->GetObject().SetActive(true);
    }
    OnRecallUltimate.Raise();
}

void UltimateManager::UpdateUltimate() {
    if (_usingUltimate && _baseUltimate) _baseUltimate->UpdateUltimate();
}

// The timer was emptied at activation too, but hits can add to it during the ultimate, and that
// charge is dropped here.
void UltimateManager::ResetCharge() {
    _usingUltimate = false;
    _ultimateCooldownTimer = 0;
}

void UltimateManager::UltimateEnded() {
    ResetCharge();
    if (_player) _player->UltimateFinished();
}

void UltimateManager::ClientFinished() {
    if (_localUltimate) {
        _localUltimate->GetObject().SetActive(false);
        SetUpInput(false, _currentCharacter->CurrentAttributes().skillRange);
    }
    if (_remoteUltimate) _remoteUltimate->GetObject().SetActive(false);
}

// Offline both steps apply. A server only resets the charge, and a client only hides its views and
// gets the reset values with the state.
void UltimateManager::PlayerDied() {
    if (!IsClient()) ResetCharge();
    if (!IsServer()) ClientFinished();
}

// Asks about the whole hierarchy, because the view's own object can be switched on under a hidden
// parent.
Ref<RemoteUltimate> UltimateManager::ShownRemoteUltimate() const {
    return _remoteUltimate && _remoteUltimate->GetObject().ActiveInHierarchy() ? _remoteUltimate : nullptr;
}

void UltimateManager::ShootFeedback() {
    if (_localUltimate)
        _localUltimate->ShootFeedback();
    else if (const Ref<RemoteUltimate> remote = ShownRemoteUltimate())
        remote->ShootFeedback();
    OnShootUltimate.Raise();
}

void UltimateManager::HitEffect(Vector3 position, Vector3 hitNormal, FXHitMaterial material) {
    if (_localUltimate)
        _localUltimate->HitEffect(position, hitNormal, material);
    else if (const Ref<RemoteUltimate> remote = ShownRemoteUltimate())
        remote->HitEffect(position, hitNormal, material);
}

void UltimateManager::StartUltimateLog(uint32_t ownerId) {
    if (IsServer())
        CallClients<&UltimateManager::RpcStartUltimateLog>(ownerId);
    else
        RpcStartUltimateLog(ownerId);
}

void UltimateManager::EndUltimateLog(uint32_t ownerId) {
    if (IsServer())
        CallClients<&UltimateManager::RpcEndUltimateLog>(ownerId);
    else
        RpcEndUltimateLog(ownerId);
}

void UltimateManager::RpcStartUltimateLog(uint32_t ownerId) {
    UltimateMarkStarted.Raise(ownerId);
}

void UltimateManager::RpcEndUltimateLog(uint32_t ownerId) {
    UltimateMarkEnded.Raise(ownerId);
}

// `ReadSyncState` has to read the same values in the same order. The flag for the initial state is
// ignored, so both values are written each time. The cooldown time is not among them:
// `CreateUltimate` derives it from the hero.
void UltimateManager::WriteSyncState(NetworkWriter& writer, bool) {
    writer.Write(_ultimateCooldownTimer, _usingUltimate);
}

void UltimateManager::ReadSyncState(NetworkReader& reader, bool) {
    reader.Read(_ultimateCooldownTimer, _usingUltimate);
}
