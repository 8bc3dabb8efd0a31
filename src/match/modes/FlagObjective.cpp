/*
 * Moves a flag between home, a carrier's back and the ground, a state held in `_inSpawn` and
 * `_captured`. The authority changes it on a touch, on the carrier's death or leaving, or when the
 * controller calls FlagCaptured. It then places its own copy and sends clients a remote call to do
 * the same. The sync state carries the two values as well, and each late frame moves a carried
 * flag to its carrier.
 */
#include "match/modes/FlagObjective.h"

#include "base/Fields.h"
#include "engine/net/Messages.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "match/manager/MatchManager.h"
#include "match/markers/FlagSpawn.h"
#include "match/modes/CaptureTheFlag.h"
#include "match/modes/FlagReferences.h"
#include "player/controller/PlayerController.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "presentation/shell/WorldToScreenHudItem.h"

// A carried flag follows its carrier and is never its child, so that it outlives a carrier who leaves.

using namespace Engine;

DESCRIBE(FlagObjective, FIELDS(_flagTemplate, _blueIcon, _redIcon, _collider), OPTIONAL(_hudItem),
         PROPERTIES(GetTeam, InSpawn, Captured, Holder))

namespace {

constexpr Vector3 MarkerOffset{0, 3, 0};
constexpr float CarriedScale = 0.5f;
/// From the carrier's back, along the carrier's own axes.
constexpr Vector3 CarriedOffset{0, -0.3f, -0.15f};

} // namespace

void FlagObjective::Init(FlagSpawn& spawn, FlagSpawn& objective, CaptureTheFlag& controller) {
    _team = spawn.GetTeam();
    _spawnPosition = spawn.GetObject().Position();
    _objective = objective;
    // OnTriggerEntered and OnPhysicsStep do nothing while this is unset, so a copy without Init
    // decides nothing.
    _ctfController = controller;
    _collider->SetEnabled(true);
    MatchManager::Instance()->OnPlayerLeft.Add(this, &FlagObjective::PlayerLeft);
}

void FlagObjective::WriteSyncState(NetworkWriter& writer, bool initial) {
    // With the carrier, for a client that joins while the flag is on its way.
    if (initial) writer.Write(_team, _spawnPosition, NetworkId{_holderId});
    writer.Write(_inSpawn, _captured);
}

void FlagObjective::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) {
        // Same order as in WriteSyncState. Only the carrier's id is known here; OnLateFrame looks
        // up the player.
        reader.Read(_team, _spawnPosition);
        _holderId = reader.ReadPacked();
    }
    reader.Read(_inSpawn, _captured);
}

// ---- The rules, where the match is decided ----

void FlagObjective::OnTriggerEntered(Collider& other) {
    const Ref<PlayerController> player = other.GetComponentInParents<PlayerController>();
    if (!_ctfController || _captured || !player || !player->IsAlive()) return;

    // An enemy may take it from home or from the ground. A teammate's touch matters only while it
    // lies away from home.
    if (player->GetTeam() != _team)
        Take(*player);
    else if (!_inSpawn)
        Recover(*player);
}

void FlagObjective::Take(PlayerController& player) {
    _inSpawn = false;
    _captured = true;
    MarkDirty();
    // Nobody else can touch it while it is carried; ResetHolder turns the collider on again.
    _collider->SetEnabled(false);
    player.OnDied.Add(this, &FlagObjective::HolderDied);
    // Must run before the remote call, as it sets the `_holderId` that is sent there.
    RpcFlagStolen(player.NetworkObjectId());
    CallClients<&FlagObjective::RpcFlagStolen>(_holderId);
    _ctfController->FlagStolen(player);
}

void FlagObjective::Recover(PlayerController& player) {
    // Needs no ResetHolder, since a flag on the ground has no carrier. The state is set first, so
    // the controller already finds the flag at home.
    SetAtHome();
    _ctfController->FlagRecovered(player);
    RpcFlagRecovered();
    CallClients<&FlagObjective::RpcFlagRecovered>();
}

void FlagObjective::FlagCaptured() {
    // Must come before RpcFlagCaptured, whose DropFlag clears `_holder` without removing the death
    // handler.
    ResetHolder();
    SetAtHome();
    RpcFlagCaptured();
    CallClients<&FlagObjective::RpcFlagCaptured>();
}

void FlagObjective::NeedToRecoverFlag() {
    CallClients<&FlagObjective::RpcNeedToRecoverFlag>();
}

void FlagObjective::HolderDied() {
    // The flag follows its carrier, so where it is now is where the carrier was, even one who is gone.
    const Vector3 where = _holder ? _holder->GetObject().Position() : GetObject().Position();
    // Clears `_holder`, so the position has to be read before it.
    ResetHolder();
    _inSpawn = false;
    _captured = false;
    MarkDirty();
    DropFlag(where);
    CallClients<&FlagObjective::RpcFlagDropped>(where);
}

void FlagObjective::PlayerLeft(Ref<PlayerController> player) {
    if (_captured && player == _holder) HolderDied();
}

void FlagObjective::ResetHolder() {
    // Otherwise a later death of this former carrier would drop the flag again, wherever it was by
    // then.
    if (_holder) _holder->OnDied.Remove(this, &FlagObjective::HolderDied);
    _holder = nullptr;
    _holderId = 0;
    _collider->SetEnabled(true);
}

void FlagObjective::SetAtHome() {
    _inSpawn = true;
    _captured = false;
    MarkDirty();
}

bool FlagObjective::CheckIfInsideObjective() const {
    return _holder && _objective->Contains(_holder->GetObject().Position());
}

void FlagObjective::OnPhysicsStep() {
    if (!_ctfController || !_captured) return;
    // Catches a carrier who is gone without a death or leaving having dropped the flag, and one
    // whom RpcFlagStolen could not find.
    if (!_holder)
        HolderDied();
    else if (CheckIfInsideObjective())
        _ctfController->ValidateFlagCapture(_team);
}

// ---- Where it is, on every copy ----

void FlagObjective::RpcFlagStolen(uint32_t holderId) {
    _holderId = holderId;
    _holder = MatchManager::GetPlayerById(holderId);
    // A client may hear of the theft before it knows the carrier. The id stays set, and
    // OnLateFrame tries again.
    if (!_holder) return;
    // It would be in its carrier's own eyes.
    GetObject().SetLocalScale(Vector3::One * (_holder->IsLocalHuman() ? 0 : CarriedScale));
    if (_hudItem) _hudItem->SetTarget(_holder->GetObject(), true);
    FollowHolder();
    ClearClothSimulation();
}

void FlagObjective::DropFlag(Vector3 position) {
    _holder = nullptr;
    _holderId = 0;
    GetObject().SetPose(position, Quaternion());
    // Undoes the carried size, which is zero on the carrier's own device.
    GetObject().SetLocalScale(Vector3::One);
    if (_hudItem) _hudItem->SetTarget(GetObject(), true);
    ClearClothSimulation();
}

void FlagObjective::ClearClothSimulation() {
    if (_model) _model->ClearClothSimulation();
}

void FlagObjective::RpcFlagDropped(Vector3 position) {
    DropFlag(position);
}

void FlagObjective::RpcFlagRecovered() {
    DropFlag(_spawnPosition);
}

void FlagObjective::RpcFlagCaptured() {
    DropFlag(_spawnPosition);
}

void FlagObjective::RpcNeedToRecoverFlag() {
    // The carrier waits in the base; the flag icons already show that their own flag is away.
}

void FlagObjective::OnLateFrame() {
    // Serves a client that got the id from its initial state, or before the carrier was there. It
    // ends once `_holder` is found or DropFlag clears the id.
    if (IsClient() && _holderId != 0 && !_holder) RpcFlagStolen(_holderId);
    FollowHolder();
}

void FlagObjective::FollowHolder() {
    if (!_holder) return;
    const Ref<PlayerModel> body = IsServer() ? nullptr : _holder->GetPerspectiveControl()->GetPlayerModel();
    // Without a body, or with one that has no attachment points, the flag simply sits at the
    // carrier's position. This also guards the `front()` below.
    if (!body || body->Attachments().empty()) return GetObject().SetPosition(_holder->GetObject().Position());
    const Quaternion facing = body->GetObject().Rotation();
    // Turning the offset by the body's rotation keeps the flag behind the back whichever way the
    // carrier faces.
    GetObject().SetPose(body->Attachments().front()->Position() + facing * CarriedOffset, facing);
}

// ---- How it looks, on a device ----

void FlagObjective::OnStarted() {
    // A server returns before it makes a model, which is why ClearClothSimulation checks `_model`.
    if (IsServer()) return Destroy(_hudItem ? Ref(_hudItem->GetObject()) : nullptr);
    MatchManager& matches = *MatchManager::Instance();
    _model = Instantiate(_flagTemplate, GetObject());
    _model->SetIsPlayerTeam(_team == matches.LocalPlayerTeam());
    if (!_hudItem) return;

    _hudItem->SetOffset(MarkerOffset);
    _hudItem->SetVisibleThroughWalls(true);
    _hudItem->SetTarget(GetObject(), true);
    matches.EventLocalPlayerSet.Add(this, &FlagObjective::LocalPlayerSet);
    // The local player may have been set before the handler was added. If there is none yet, the
    // call does nothing and the event follows later.
    LocalPlayerSet(matches.LocalPlayer());
}

void FlagObjective::LocalPlayerSet(Ref<PlayerController> player) {
    if (!player || !_hudItem) return;
    _hudItem->SetObserver(player->FpsCamera()->GetObject());
    // Includes inactive images, so that an icon has the right colour when it is shown later.
    for (const Ref<Image> image : _hudItem->GetComponentsInChildren<Image>(Inactive::Include))
        image->SetColor(_team == player->GetTeam() ? _blueIcon : _redIcon);
}

void FlagObjective::OnDestroyed() {
    if (_hudItem) Destroy(_hudItem->GetObject());
}
