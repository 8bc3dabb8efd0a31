/*
 * Launches a drone that climbs, then sinks while it burns enemies with rays. The side with
 * authority flies it, deals the damage and marks its position for sending; the others ease towards
 * the last position received. Reaching the top sets _isShooting, which turns the flight downwards
 * and starts both the burning and the beams. Damage and beams cast their own rays through CastAt,
 * so what is drawn does not decide who is hurt.
 */
#include "combat/ultimates/LaserUltimate.h"

#include "base/Fields.h"
#include "combat/ultimates/LaserBeam.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"

using namespace Engine;

DESCRIBE(LaserUltimate, FIELDS(_laserTemplate))
DESCRIBE(LaserBomb, FIELDS(_upAmount, _upSpeed, _downSpeed, _laser, _raycastMask, _laserBombExplosion))

namespace {
constexpr float Step = Time::PhysicsStepLength;
/// From the caster's feet, along its own axes.
constexpr Vector3 LaunchOffset{0.4364728f, 2.617927f, 1.287219f};
// Used as world angles: the drone's tilt does not turn with the caster.
constexpr Vector3 LaunchAngles{18.536f, 36.877f, -3.871f};
constexpr float Clearance = 0.15f;
constexpr float BurnReach = 200;
constexpr float BeamReach = 500;
constexpr size_t BeamCount = 4;
/// A beam starts this far above the drone's centre.
constexpr float BeamLift = 1;
constexpr float FollowRate = 5;

bool IsExposed(Ref<PlayerController> enemy) {
    return enemy && enemy->IsAlive() && !enemy->IsSafeRespawn();
}
} // namespace

void LaserUltimate::Fire() {
    StartLasers();
    StartRoutine(Recover(HudMark::Leave));
}

void LaserUltimate::StartLasers() {
    const Ref<LaserBomb> drone =
        Instantiate(_laserTemplate, _player->GetObject().TransformPoint(LaunchOffset), Quaternion::Euler(LaunchAngles));
    // Activate needs the drone in its launch position, from which it measures the climb, and
    // precedes Spawn so that the first sync state has the caster's id.
    drone->Activate(*_player);
    drone->Spawn();
}

// ---- The drone ----

void LaserBomb::Activate(PlayerController& caster) {
    SetCaster(caster);
    AddOwner(UniqueId::Empty);
    _shootMask = caster.ShootMask();
    _upEndPosition = EndOfWay(GetObject().Position(), Vector3::Up);
    // Measured from the top, not from the launch. With an _upAmount of 15 and a ceiling 6 above,
    // the top is 5.85 up and the lowest end 9.15 below the launch, unless a floor comes first.
    _downEndPosition = EndOfWay(_upEndPosition, Vector3::Down);
    ShowHudMark(true);
}

Vector3 LaserBomb::EndOfWay(Vector3 start, Vector3 direction) const {
    const auto obstacle = Physics::CastRay(start, direction, _upAmount, _raycastMask);
    return obstacle ? obstacle->point - direction * Clearance : start + direction * _upAmount;
}

void LaserBomb::OnPhysicsStep() {
    if (HasAuthority()) {
        Fly();
        if (_isShooting) Burn();
        _damages.Step(_caster, _skillDamage);
        MarkDirty();
    } else {
        GetObject().SetPosition(Vector3::Lerp(GetObject().Position(), _currentPos, Step * FollowRate));
    }
    // Without the caster's team there is no enemy team to aim the beams at.
    if (IsShown() && _isShooting && _casterTeam != Team::None) ShowBeams();
}

void LaserBomb::Fly() {
    // World space matters, because the launch angles tilt the drone's own up axis.
    GetObject().Translate(Vector3::Up * Step * (_isShooting ? -_downSpeed : _upSpeed), Space::World);
    const float height = GetObject().Position().y;
    if (!_isShooting && height >= _upEndPosition.y)
        StartDescent();
    else if (_isShooting && height <= _downEndPosition.y)
        Vanish();
}

void LaserBomb::StartDescent() {
    _isShooting = true;
    CallClients<&LaserBomb::RpcStartShooting>();
}

std::optional<RayHit> LaserBomb::CastAt(const PlayerController& enemy, float length) const {
    const Vector3 origin = GetObject().Position();
    // Aims one unit above the enemy's position. The result is the first thing in the way, which
    // need not be that enemy.
    return Physics::CastRay(origin, enemy.GetObject().Position() + Vector3::Up - origin, length, _shootMask);
}

void LaserBomb::Burn() {
    for (const Ref<PlayerController> enemy : MatchManager::GetPlayersByTeam(TeamUtils::GetEnemy(_casterTeam))) {
        const auto hit = IsExposed(enemy) ? CastAt(*enemy, BurnReach) : std::nullopt;
        // Whatever the ray meets first takes the burn, if it has a Damageable; other cover shields
        // the enemy behind it.
        const Ref<Damageable> target = hit ? hit->object->GetComponent<Damageable>() : nullptr;
        if (!target) continue;
        _damages.Add(target, _skillDamage * Step);
        // Scaled by the step, so _skillDamage is the damage per second of one ray: 50 means 50
        // after a second of unbroken sight. Two rays that meet the same target both count.
        target->TakeDamage(_skillDamage * Step, Identity(), Vector3::Zero);
    }
}

void LaserBomb::SpawnLaserBeams() {
    while (_laserBeams.size() < BeamCount) {
        const Vector3 start = GetObject().Position() + Vector3::Up * BeamLift;
        // The drone has to be the parent, since a beam starts at its parent's position.
        _laserBeams.push_back(Instantiate(_laser, start, Quaternion::Identity, GetObject()));
        _laserBeams.back()->Init(_casterTeam);
    }
}

void LaserBomb::ShowBeams() {
    SpawnLaserBeams();
    const MatchManager::Players& enemies = MatchManager::GetPlayersByTeamList(TeamUtils::GetEnemy(_casterTeam));
    for (size_t index = 0; index < BeamCount; ++index) {
        // A beam belongs to a place in the enemy list, so it stays hidden when that place is empty
        // or its player is dead or protected.
        if (index >= enemies.size() || !IsExposed(enemies[index]))
            _laserBeams[index]->UpdateLaser(Vector3::Zero, false);
        else if (const auto hit = CastAt(*enemies[index], BeamReach))
            _laserBeams[index]->UpdateLaser(hit->point, true);
    }
}

void LaserBomb::OnDestroyed() {
    ShowHudMark(false);
    LeaveEffect(_laserBombExplosion, GetObject().Position());
}

void LaserBomb::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(_casterId);
    writer.Write(GetObject().Position());
}

void LaserBomb::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) {
        reader.Read(_casterId);
        ShowHudMark(true);
    }
    reader.Read(_currentPos);
    if (!FindCaster()) return;
    // Activate does not run on clients, so they take the mask for their beams from the caster
    // here.
    _shootMask = _caster->ShootMask();
    GetObject().SetPosition(_currentPos);
}
