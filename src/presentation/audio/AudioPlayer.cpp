/*
 * Ties a player's life to its hold on a collection: the collection's timing picks the hook that
 * takes it, and destruction gives it back. Events go on to the audio manager, by default with the
 * player's own object.
 */
#include "presentation/audio/AudioPlayer.h"

#include "base/Fields.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/AudioObject.h"

DESCRIBE(AudioPlayerBase, METHODS(InitializePlayer, FinalizePlayer))

void AudioPlayerBase::OnCreated() {
    GetObject().GetOrAddComponent<AudioObject>();
    if (Collection()->bankLoadTiming == AudioBanksLoadTiming::OnCreated) InitializePlayer();
}

void AudioPlayerBase::OnStarted() {
    // `Custom` timing matches neither this test nor the one in `OnCreated`, so such a collection
    // is taken only by an explicit `InitializePlayer`.
    if (Collection()->bankLoadTiming == AudioBanksLoadTiming::OnFirstFrame) InitializePlayer();
}

void AudioPlayerBase::InitializePlayer() {
    // The exchange returns the old flag, so repeated calls count this player once.
    if (!std::exchange(_holdsCollection, true)) AudioManager::LoadAudioCollection(Collection());
}

void AudioPlayerBase::FinalizePlayer() {
    const Ref<AudioCollection> collection = Collection();
    // Leaves before the flag is cleared, so a `Custom` hold stays counted and a later
    // `InitializePlayer` does not add a second.
    if (!collection || collection->bankLoadTiming == AudioBanksLoadTiming::Custom) return;
    if (std::exchange(_holdsCollection, false)) AudioManager::UnloadAudioCollection(collection);
}

void AudioPlayerBase::PostEvent(const SoundEvent& eventToPost) const {
    PostEvent(eventToPost, GetObject());
}

void AudioPlayerBase::PostEvent(const SoundEvent& eventToPost, Ref<Engine::SceneObject> object) {
    AudioManager::PostEvent(eventToPost, object);
}
