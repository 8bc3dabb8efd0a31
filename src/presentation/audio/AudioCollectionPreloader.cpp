/*
 * Takes its collections at the configured moment and gives them back when destroyed.
 */
#include "presentation/audio/AudioCollectionPreloader.h"

#include "base/Fields.h"
#include "presentation/audio/AudioManager.h"

DESCRIBE(AudioCollectionPreloader, FIELDS(loadTiming, collections))

void AudioCollectionPreloader::TakeAt(AudioBanksLoadTiming moment) {
    // The moment is compared first, so a call for another moment doesn't mark the collections as
    // taken.
    if (loadTiming != moment || std::exchange(_taken, true)) return;
    for (const Ref<AudioCollection> collection : collections) AudioManager::LoadAudioCollection(collection);
}

void AudioCollectionPreloader::OnDestroyed() {
    if (!_taken) return;
    for (const Ref<AudioCollection> collection : collections) AudioManager::UnloadAudioCollection(collection);
}
