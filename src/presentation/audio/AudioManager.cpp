/*
 * Keeps a holder count for each sound collection, so that the first holder loads its banks and the
 * last release drops them after a delay. The counts and the set of loaded banks live at file
 * scope, so all callers share them. Loading touches these tables alone, while releasing needs a
 * live manager to run the delayed unload.
 */
#include "presentation/audio/AudioManager.h"

#include "base/Fields.h"
#include "engine/audio/Sound.h"
#include "engine/scene/FrameLoop.h"

DESCRIBE(AudioManager, void())

namespace {

std::unordered_map<Ref<AudioCollection>, int> loadedCollections;
AudioCollection::BankSet loadedBanks;

void ForgetCollections() {
    loadedCollections.clear();
    loadedBanks.clear();
}

} // namespace

ENGINE_ON_RESET(ForgetCollections)

void AudioManager::Initialize() {
    // First, because the manager's own object holds the core collection.
    ForgetCollections();
    Create();
}

void AudioManager::LoadAudioCollection(Ref<AudioCollection> collectionToLoad) {
    AudioCollection& collection = *collectionToLoad;
    // A collection taken again during the unload wait still has its entry, so `isNew` is false and
    // its banks are not loaded twice.
    const auto [entry, isNew] = loadedCollections.try_emplace(collectionToLoad, 0);
    ++entry->second;
    if (isNew) collection.LoadBanks(loadedBanks);
}

void AudioManager::UnloadAudioCollection(Ref<AudioCollection> collectionToUnload) {
    const Ref<AudioManager> manager = Instance();
    const auto entry = loadedCollections.find(collectionToUnload);
    if (!manager || entry == loadedCollections.end()) return;
    if (--entry->second <= 0 && manager->IsActiveAndEnabled()) manager->StartRoutine(TryUnload(collectionToUnload));
}

Routine AudioManager::TryUnload(Ref<AudioCollection> collectionToUnload) {
    co_await Seconds{unloadWaitSeconds};
    // Looked up afresh, because the map can change during the wait. With a wait of 10, a
    // collection released at 0 s and taken again at 4 s has a count of 1 here and stays loaded.
    const auto entry = loadedCollections.find(collectionToUnload);
    if (entry == loadedCollections.end() || entry->second > 0) co_return;
    if (collectionToUnload) collectionToUnload->UnloadBanks(loadedBanks);
    // Without its entry, the collection counts as new the next time it is taken, and loads its
    // banks again.
    loadedCollections.erase(entry);
}

void AudioManager::PostEvent(const SoundEvent& eventToPost, Ref<Engine::SceneObject> object) {
    Engine::Sound::Post(eventToPost.Name(), object);
}
