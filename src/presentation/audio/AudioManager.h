#pragma once
#include "core/Singleton.h"
#include "presentation/audio/AudioCollection.h"

/// Counts each collection's holders. Its banks load with the first and unload a while after the last has gone, so that
/// sounds ring out and a feature that comes and goes does not load each time.
class AudioManager final : public Vexlo::AutoLoadManager<AudioManager> {
    ENGINE_COMPONENT(AudioManager)

public:
    /// In scaled seconds.
    static inline float unloadWaitSeconds = 10;

    /// Once, before the first scene.
    static void Initialize();
    static void LoadAudioCollection(Ref<AudioCollection> collectionToLoad);
    /// Ignored for a collection that is not held.
    static void UnloadAudioCollection(Ref<AudioCollection> collectionToUnload);
    static void PostEvent(const SoundEvent& eventToPost, Ref<Engine::SceneObject> object);

private:
    static Routine TryUnload(Ref<AudioCollection> collectionToUnload);
};
