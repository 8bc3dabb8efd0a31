/*
 * Keeps the state that ultimates share: who owns it, whether it is active, and how it ends. Setup
 * comes first, since the other methods use the player and manager it stores. Activate starts the
 * clock; Recover later calls End, while a death goes through PlayerDied, which raises no
 * EventEnded.
 */
#include "combat/ultimates/Ultimate.h"

#include "base/Fields.h"
#include "combat/ultimates/UltimateManager.h"
#include "data/items/CharacterDataItem.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"

DESCRIBE(Ultimate, PROPERTIES(StartedTime))

namespace {
constexpr float RecoverySeconds = 1;
}

void Ultimate::Setup(PlayerController& player, Ref<LocalUltimate> localUltimate) {
    _player = player;
    isClient = player.IsClient();
    isServer = player.IsServer();
    isLocalPlayer = player.IsLocalPlayer();
    isSinglePlayer = MatchManager::IsSinglePlayer();
    isBot = player.IsBot();
    _ultimateModel = localUltimate;
    _shootOrigin = player.ShootPoint();
    _ultimateManager = player.GetUltimateManager();
    player.OnDied.Add(this, &Ultimate::PlayerDied);
}

void Ultimate::Activate() {
    _isActive = true;
    _startedTime = Engine::Time::Now();
}

void Ultimate::PlayerDied() {
    // The exchange reads and clears the flag in one go, so a death while inactive leaves the mark
    // alone.
    if (std::exchange(_isActive, false)) ClearHudMark();
}

float Ultimate::SecondsSinceStart() const {
    return Engine::Time::Now() - _startedTime;
}

const CharacterParams& Ultimate::Attributes() const {
    return _ultimateManager->CurrentCharacter()->CurrentAttributes();
}

void Ultimate::AnnounceFired() const {
    if (isServer)
        _player->CallClients<&PlayerController::RpcFiredUltimate>();
    else
        _ultimateManager->ShootFeedback();
}

void Ultimate::MarkHud() const {
    _ultimateManager->StartUltimateLog(_player->NetworkObjectId());
}

void Ultimate::ClearHudMark() const {
    _ultimateManager->EndUltimateLog(_player->NetworkObjectId());
}

void Ultimate::End() {
    _isActive = false;
    EventEnded.Raise(this);
}

Routine Ultimate::Recover(HudMark mark) {
    co_await Seconds{RecoverySeconds};
    // The mark goes even if the ultimate is no longer in use by then; only End depends on that.
    if (mark == HudMark::Clear) ClearHudMark();
    if (_ultimateManager->UsingUltimate()) End();
}

void Ultimate::EnableMovement() const {
    // One call is for the clients, the other for this copy.
    _player->CallClients<&PlayerController::RpcEnableMovement>(true, true);
    _player->EnableMovement(true, true);
}
