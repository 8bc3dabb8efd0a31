#pragma once
#include "core/AudioClipGroup.h"
#include "engine/scene/Component.h"

/// Marks the audio source that all plain interface sounds share.
class UIAudioSource final : public Engine::Component {
    ENGINE_COMPONENT(UIAudioSource)

public:
    /// That of a loaded scene, or else a new one that outlives scenes.
    static Ref<Engine::AudioSource> GetAudioSource();
    /// Once, over whatever is playing. Nothing without a clip, or while the program quits.
    static void Play(Ref<Engine::AudioClip> clip);
    static void Play(const Framework::AudioClipInfo& clipInfo);

private:
    static inline Ref<Engine::AudioSource> _audioSource;
};
