/*
 * Plays clips on an audio source at the volume stored with each clip, either on top of the current
 * sound or in its place. The list forms draw one entry and hand it to the single-clip forms, which
 * skip an entry that has no clip.
 */
#include "core/AudioClipGroup.h"

#include "base/Fields.h"
#include "core/utils/Chance.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Framework {

DESCRIBE(AudioClipInfo, OPTIONAL(_clip), FIELDS(_volume))
DESCRIBE(AudioClipGroup, FIELDS(_audioClips))

namespace AudioSourceExtensions {

void PlayOneShot(Engine::AudioSource& source, const AudioClipInfo& clipInfo) {
    if (clipInfo.Clip()) source.PlayOneShot(clipInfo.Clip(), clipInfo.Volume());
}

void PlayOneShot(Engine::AudioSource& source, std::span<const AudioClipInfo> list) {
    if (!list.empty()) PlayOneShot(source, Utils::Sample(list));
}

void Play(Engine::AudioSource& source, const AudioClipInfo& clipInfo) {
    // Returning first leaves the source's earlier clip and volume as they were.
    if (!clipInfo.Clip()) return;
    source.SetClip(clipInfo.Clip());
    source.SetVolume(clipInfo.Volume());
    source.Play();
}

void Play(Engine::AudioSource& source, std::span<const AudioClipInfo> list) {
    if (!list.empty()) Play(source, Utils::Sample(list));
}

} // namespace AudioSourceExtensions
} // namespace Framework
