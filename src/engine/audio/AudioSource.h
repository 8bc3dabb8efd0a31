#pragma once
#include "engine/scene/Component.h"

namespace Engine {

class AudioClip;

/// Plays plain clips, without events or banks. Its sounds end when it is disabled.
class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)

public:
    Ref<AudioClip> Clip() const { return _clip; }
    void SetClip(Ref<AudioClip> clip) { _clip = clip; }
    /// From 0 to 1. It applies to what is playing, too.
    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = Math::Clamp01(volume); }

    /// Starts its clip, in place of the one it started before.
    void Play();
    /// Plays a clip once, over whatever is playing. Nothing for an empty reference.
    void PlayOneShot(Ref<AudioClip> clip, float volume = 1);
    void Stop();
    bool IsPlaying() const;

    void OnEnabled() override;
    void OnDisabled() override { Stop(); }

private:
    void Start(Ref<AudioClip> clip, float volume, bool oneShot);

    Ref<AudioClip> _clip;
    float _volume = 1;
    bool _playWhenEnabled = false;
    /// In metres, how far it is heard from its object; 0 for a sound that comes from nowhere.
    float _range = 0;
    std::string _bus = "effects";
};

} // namespace Engine
