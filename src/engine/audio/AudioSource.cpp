/*
 * Starts and stops voices in the shared Voices on behalf of one component, tagging each with its
 * source so that later calls find it again.
 */
#include "engine/audio/AudioSource.h"

#include "base/Fields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Voices.h"

namespace Engine {

DESCRIBE(AudioSource, OPTIONAL(_clip), FIELDS(_volume, _playWhenEnabled, _range, _bus), METHODS(Play, Stop),
         ADDED_BY_CODE)

void AudioSource::Play() {
    // One-shots are spared. This stop happens even if Start then does nothing, as for an empty
    // clip.
    Voices::Get().Stop([this](const Voice& voice) { return voice.source == this && !voice.oneShot; });
    Start(_clip, 1, false);
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volume) {
    Start(clip, volume, true);
}

void AudioSource::Start(Ref<AudioClip> clip, float volume, bool oneShot) {
    if (!clip || !IsActiveAndEnabled()) return;
    // Carries only this call's volume; the component's own must also reach voices that are already
    // playing.
    Voices::Get().Start({.clip = clip,
                         .object = GetObject(),
                         .source = this,
                         .oneShot = oneShot,
                         .bus = _bus,
                         .volume = volume,
                         .range = _range});
}

void AudioSource::Stop() {
    Voices::Get().Stop([this](const Voice& voice) { return voice.source == this; });
}

bool AudioSource::IsPlaying() const {
    return Voices::Get().Count([this](const Voice& voice) { return voice.source == this; }) > 0;
}

void AudioSource::OnEnabled() {
    if (_playWhenEnabled) Play();
}

} // namespace Engine
