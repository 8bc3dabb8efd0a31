#pragma once
#include "engine/audio/SoundOutput.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class AudioClip;
class AudioSource;

/// One playing of a clip.
struct Voice {
    Ref<AudioClip> clip;
    Ref<SceneObject> object;
    /// What started it: an event, or else a source, whose volume then counts too.
    std::string event;
    Ref<AudioSource> source;
    bool oneShot = false;

    std::string bus;
    float volume = 1;
    float range = 0;
    float pitch = 1;
    float fadeInSeconds = 0;
};

/// All that is sounding. It keeps its own time, so that it behaves the same with the silent output.
class Voices {
public:
    using Predicate = std::function<bool(const Voice&)>;

    static Voices& Get();

    void SetOutput(std::unique_ptr<SoundOutput> output);
    SoundOutput& Output() { return *_output; }
    void Start(Voice voice);
    /// Those that are fading out do not count.
    int Count(const Predicate& matches) const;
    void Stop(const Predicate& matches, float fadeSeconds = 0);
    void StopOldest(const Predicate& matches);
    void Update(float seconds);

private:
    struct Playing {
        Voice voice;
        bool loops = false;
        Vector3 position;
        float secondsLeft = 0;
        float fade = 1;
        /// Per second; negative once it has been stopped.
        float fadeRate = 0;
        int channel = SoundOutput::NoChannel;

        bool IsStopping() const { return fadeRate < 0; }
        bool HasEnded() const;
        void FadeOut(float seconds);
        VoiceMix Mix() const;
    };

    void RemoveEnded();

    std::unique_ptr<SoundOutput> _output = std::make_unique<SoundOutput>();
    std::vector<Playing> _playing;
};

} // namespace Engine
