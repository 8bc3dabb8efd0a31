#pragma once
#include "base/Described.h"
#include "base/Ref.h"

#include <span>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Framework {

/// A clip with its volume. In content: `{clip: sounds/click, volume: 0.5}`.
class AudioClipInfo {
    DESCRIBED(AudioClipInfo)

public:
    Ref<Engine::AudioClip> Clip() const { return _clip; }
    float Volume() const { return _volume; }

private:
    Ref<Engine::AudioClip> _clip;
    float _volume = 1;
};

/// An entry without a clip, or an empty list, plays nothing. Of a list, one entry is picked at random.
namespace AudioSourceExtensions {

/// Over whatever the source is playing.
void PlayOneShot(Engine::AudioSource& source, const AudioClipInfo& clipInfo);
void PlayOneShot(Engine::AudioSource& source, std::span<const AudioClipInfo> list);
/// As the source's own clip and volume.
void Play(Engine::AudioSource& source, const AudioClipInfo& clipInfo);
void Play(Engine::AudioSource& source, std::span<const AudioClipInfo> list);

} // namespace AudioSourceExtensions

/// Variations of one sound.
class AudioClipGroup {
    DESCRIBED(AudioClipGroup)

public:
    void PlayOneShot(Engine::AudioSource& source) const { AudioSourceExtensions::PlayOneShot(source, _audioClips); }
    void Play(Engine::AudioSource& source) const { AudioSourceExtensions::Play(source, _audioClips); }

private:
    std::vector<AudioClipInfo> _audioClips;
};

} // namespace Framework
