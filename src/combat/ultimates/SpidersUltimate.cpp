/*
 * Launches four walking bombs and keeps the caster's HUD mark until the last has exploded.
 * LaunchSpiders spawns them and links every pair through RegisterDestroy, so each holds a list of
 * the others that are still to explode. With authority a spider waits, steers and explodes in
 * OnPhysicsStep; other copies follow the walker state it sends. Explode raises EventExploded,
 * which takes the spider off the others' lists.
 */
#include "combat/ultimates/SpidersUltimate.h"

#include "base/Fields.h"
#include "combat/AreaBlast.h"
#include "engine/scene/Time.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "presentation/audio/UltimatePropAudio.h"

using namespace Engine;

DESCRIBE(SpidersUltimate, FIELDS(_spiderTemplate, _spawnOffsets))
DESCRIBE(SpiderSeeker, FIELDS(_walker, _masks, _explode, _audioPlayer, _lifeTime))
DESCRIBE(SpiderAnimationEvents, METHODS(AnimationEvent))

namespace {
constexpr size_t SpiderCount = 4;
/// A spider stands still while it has more life left than this.
constexpr float HuntSeconds = 10;
constexpr float MarkerHeight = 1;
} // namespace

void SpidersUltimate::Fire() {
    MarkHud();
    LaunchSpiders();
    // The mark stays past the recovery, because the spiders clear it themselves.
    StartRoutine(Recover(HudMark::Leave));
}

void SpidersUltimate::LaunchSpiders() {
    const MatchManager::Players enemies = MatchManager::GetPlayersByTeam(TeamUtils::GetEnemy(_player->GetTeam()));
    std::vector<Ref<SpiderSeeker>> launched;
    for (size_t index = 0; index < SpiderCount; ++index) {
        const Ref<SpiderSeeker> spider = SpawnSpider(index < enemies.size() ? enemies[index] : nullptr, index);
        // Each new spider is paired with all the earlier ones, so after four launches each list
        // holds three.
        for (const Ref<SpiderSeeker> earlier : launched) {
            earlier->RegisterDestroy(*spider);
            spider->RegisterDestroy(*earlier);
        }
        launched.push_back(spider);
    }
}

Ref<SpiderSeeker> SpidersUltimate::SpawnSpider(Ref<PlayerController> target, size_t index) {
    const Ref<SpiderSeeker> spider =
        Instantiate(_spiderTemplate, _player->GetObject().Position(), _player->GetObject().Rotation());
    // The at call throws if _spawnOffsets holds fewer than four entries.
    spider->Setup(*_player, target, _spawnOffsets.at(index));
    spider->Spawn();
    return spider;
}

// ---- The spider ----

void SpiderAnimationEvents::AnimationEvent(const std::string& param) {
    if (param.find("enableRunParticle") != param.npos)
        EventRunParticle.Raise(true);
    else if (param.find("disableRunParticle") != param.npos)
        EventRunParticle.Raise(false);
}

void SpiderSeeker::Setup(PlayerController& caster, Ref<PlayerController> target, Vector3 spawnOffset) {
    SetCaster(caster);
    AddOwner(CasterHero());
    _walker.FindGoodPos(caster, spawnOffset);
    _walker.Begin(TeamUtils::GetEnemy(_casterTeam), target);
}

void SpiderSeeker::RegisterDestroy(SpiderSeeker& spider) {
    spider.EventExploded.Add(this, &SpiderSeeker::SubtractSpidersCount);
    _spiders.emplace_back(spider);
}

void SpiderSeeker::OnStarted() {
    _audioPlayer->StartMovement();
}

void SpiderSeeker::OnPhysicsStep() {
    if (!HasAuthority()) return _walker.FollowServer();
    MarkDirty();
    _lifeTime -= Time::PhysicsStepLength;
    if (_lifeTime <= 0) return Explode();
    // With the default life of 11 it stands for about a second, then hunts for up to 10.
    if (_lifeTime > HuntSeconds) return;
    _walker.Steer();
    _walker.Move();
    if (_walker.HasTarget() && _walker.Leap()) Explode();
}

void SpiderSeeker::Explode() {
    Vanish();
    // Damage is cut to a whole number: 42.9 becomes 42.
    for (const AreaBlast::Victim& victim :
         AreaBlast::FindVictims(GetObject().Position(), _skillRange, _masks.EnemiesOf(_casterTeam)))
        if (victim.damageable) Hurt(*victim.damageable, std::trunc(_skillDamage), _skillRange, MarkerHeight);
    // The check comes before the event: earlier explosions have shortened this list, so the last
    // of the four finds it empty.
    if (_spiders.empty()) ClearHudMarkEverywhere();
    EventExploded.Raise(this);
}

void SpiderSeeker::OnDestroyed() {
    _audioPlayer->StopMovement();
    // The effect is left here and not in Explode, which runs only with authority.
    LeaveEffect(_explode, GetObject().Position());
}

void SpiderSeeker::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) writer.Write(_casterId);
    writer.Write(_walker);
}

void SpiderSeeker::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) reader.Read(_casterId);
    _walker.Deserialize(reader);
}
