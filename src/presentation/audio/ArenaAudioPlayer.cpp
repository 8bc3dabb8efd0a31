/*
 * Plays an arena's ambience for as long as its player is initialised, and gives static calls for
 * impacts and explosions that go through the one registered instance. That instance also holds the
 * shared collection, which is loaded and unloaded at most once per initialisation.
 */
#include "presentation/audio/ArenaAudioPlayer.h"

#include "base/Fields.h"
#include "presentation/audio/AudioManager.h"

DESCRIBE(ArenaSharedAudioCollection, FIELDS(explosion, bulletImpact, concrete, dirt, flesh, metal, snow, water, wood))
DESCRIBE(ArenaAudioCollection, FIELDS(startArenaAmbiance, stopArenaAmbiance, sharedAudio))
DESCRIBE(ArenaAudioPlayer, FIELDS(audioCollection))
DESCRIBE(PlayExplosionAudio, void())

void ArenaAudioPlayer::OnCreated() {
    if (instance) return Engine::Destroy(GetObject());
    instance = this;
    AudioPlayer::OnCreated();
}

void ArenaAudioPlayer::OnDestroyed() {
    // A duplicate never ran the base's OnCreated, so it skips the base's clean-up too.
    if (instance == this) AudioPlayer::OnDestroyed();
}

void ArenaAudioPlayer::InitializePlayer() {
    if (instance != this) return;
    AudioPlayer::InitializePlayer();
    if (!std::exchange(_holdsSharedAudio, true)) AudioManager::LoadAudioCollection(audioCollection->sharedAudio);
    PostEvent(audioCollection->startArenaAmbiance);
}

void ArenaAudioPlayer::FinalizePlayer() {
    AudioPlayer::FinalizePlayer();
    // Without the shared audio there is nothing to undo, as for a duplicate or a second call.
    // Otherwise the stop event is posted before the shared collection is unloaded.
    if (!std::exchange(_holdsSharedAudio, false)) return;
    PostEvent(audioCollection->stopArenaAmbiance);
    AudioManager::UnloadAudioCollection(audioCollection->sharedAudio);
}

void ArenaAudioPlayer::PlayBulletImpact(FXHitMaterial materialHit, Ref<Engine::SceneObject> impactVfx) {
    if (!instance) return;
    // One event serves all surfaces, so the switch must be set on the same object before the event
    // is posted there.
    instance->GetSwitchFromMaterial(materialHit).SetSwitch(impactVfx);
    PostEvent(instance->audioCollection->sharedAudio->bulletImpact, impactVfx);
}

void ArenaAudioPlayer::Explosion(Ref<Engine::SceneObject> object) {
    if (instance) PostEvent(instance->audioCollection->sharedAudio->explosion, object);
}

const SoundSwitch& ArenaAudioPlayer::GetSwitchFromMaterial(FXHitMaterial materialHit) const {
    const ArenaSharedAudioCollection& shared = *audioCollection->sharedAudio;
    switch (materialHit) {
    case FXHitMaterial::Blood:
    case FXHitMaterial::HitLocalPlayer:
    case FXHitMaterial::HeadShot: return shared.flesh;
    case FXHitMaterial::Metal: return shared.metal;
    case FXHitMaterial::Wood: return shared.wood;
    case FXHitMaterial::Sand: return shared.dirt;
    case FXHitMaterial::Snow: return shared.snow;
    case FXHitMaterial::Water: return shared.water;
    // Materials not listed above sound like concrete.
    default: return shared.concrete;
    }
}
