/*
 * Drives plain audio sources: one component swaps in a clip by index and plays it, the other moves
 * the volume over time in a routine that steps once a frame.
 */
#include "presentation/audio/AudioSourceControls.h"

#include "base/Fields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"

DESCRIBE(PlayAudioClip, FIELDS(clips), METHODS(PlayAudio))
DESCRIBE(AudioFadeInOnAwake, OPTIONAL(_audioSource),
         FIELDS(_activateScript, _initialVolume, _targetVolume, _fadeInTime))

void PlayAudioClip::OnCreated() {
    audioSource = GetObject().GetOrAddComponent<Engine::AudioSource>();
}

void PlayAudioClip::PlayAudio(int index) {
    // `at` throws for an index outside the list, negative ones included.
    audioSource->SetClip(clips.at(index));
    audioSource->Play();
}

void AudioFadeInOnAwake::OnCreated() {
    _fadeInRoutine.Stop();
    if (_activateScript && _audioSource) _fadeInRoutine = StartRoutine(FadeIn());
}

Routine AudioFadeInOnAwake::FadeIn() {
    float timer = 0;
    // The source is tested on each pass, as it can go away between frames. A fade time of 0 skips
    // the loop, and with it the division.
    while (timer < _fadeInTime && _audioSource) {
        // From 0 to 1 over 2 s, a timer of 0.5 gives a volume of 0.25.
        _audioSource->SetVolume(Math::Lerp(_initialVolume, _targetVolume, timer / _fadeInTime));
        timer += Engine::Time::Delta();
        co_await EndOfFrame{};
    }
    // The loop ends without reaching the full ratio of 1, so the exact target is set here.
    if (_audioSource) _audioSource->SetVolume(_targetVolume);
}
