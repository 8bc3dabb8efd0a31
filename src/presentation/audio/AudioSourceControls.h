#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

/// Lets an animation or a control start one of several clips on its object's audio source.
class PlayAudioClip final : public Engine::Component {
    ENGINE_COMPONENT(PlayAudioClip)

public:
    /// In place of what the source was playing.
    void PlayAudio(int index);

    void OnCreated() override;

private:
    std::vector<Ref<Engine::AudioClip>> clips;
    Ref<Engine::AudioSource> audioSource;
};

/// Fades an audio source's volume in when it is created.
class AudioFadeInOnAwake final : public Engine::Component {
    ENGINE_COMPONENT(AudioFadeInOnAwake)

public:
    void OnCreated() override;

private:
    Routine FadeIn();

    Ref<Engine::AudioSource> _audioSource;
    bool _activateScript = true;
    float _initialVolume = 0;
    float _targetVolume = 1;
    /// In scaled seconds.
    float _fadeInTime = 1;
    RoutineHandle _fadeInRoutine;
};
