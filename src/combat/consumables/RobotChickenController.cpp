/*
 * Drives a Walker through the life of a deployed consumable. Initialize gives it the enemy team
 * and a first target, Act steers and moves it, and a completed leap ends the object. The blast
 * comes from WillDestroy, whatever the cause of the end. Copies without authority follow the
 * walker state they read from the network.
 */
#include "combat/consumables/RobotChickenController.h"

#include "base/Fields.h"
#include "match/TeamUtils.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(RobotChickenController, FIELDS(_walker, _radius))

void RobotChickenController::Initialize(const ConsumableDataItem& item, PlayerController& caster) {
    DeployedConsumable::Initialize(item, caster);
    const Team enemies = TeamUtils::GetEnemy(GetTeam());
    _walker.Begin(enemies, Walker::FindNewTarget(enemies, GetObject().Position()));
}

void RobotChickenController::FindGoodPos(const PlayerController& caster) {
    _walker.FindGoodPos(caster, Vector3::Forward);
}

void RobotChickenController::Act() {
    DeployedConsumable::Act();
    _walker.Steer();
    // Steering goes on in other states, but walking is for Seeking alone.
    if (_walker.GetState() == State::Seeking) _walker.Move();
    if (_walker.Leap()) End();
}

void RobotChickenController::Present() {
    if (!HasAuthority()) _walker.FollowServer();
}

void RobotChickenController::WillDestroy(bool isQuitting) {
    if (!isQuitting && HasAuthority()) DealAreaDamage(_radius, MarkerRamp::Radius);
    DeployedConsumable::WillDestroy(isQuitting);
}

void RobotChickenController::WriteSyncState(NetworkWriter& writer, bool initial) {
    // Base first, then walker: ReadSyncState must keep the same order.
    DeployedConsumable::WriteSyncState(writer, initial);
    writer.Write(_walker);
}

void RobotChickenController::ReadSyncState(NetworkReader& reader, bool initial) {
    DeployedConsumable::ReadSyncState(reader, initial);
    reader.Read(_walker);
}
