#pragma once
#include "engine/math/Vector.h"

namespace Engine {

class AudioClip;

/// How a voice reaches the ear.
struct VoiceMix {
    float gain = 1;
    /// Towards the sound in the listener's own axes; zero for a sound that comes from nowhere.
    Vector3 direction;
};

/// What makes voices audible. This base is the silent one, used without a sound device.
class SoundOutput {
public:
    static constexpr int NoChannel = -1;

    virtual ~SoundOutput() = default;

    /// The channel that now plays the clip, or `NoChannel`. It is taken until `Stop`.
    virtual int Start(const AudioClip&, const VoiceMix&, float /*pitch*/, bool /*loop*/) { return NoChannel; }
    virtual void Update(int /*channel*/, const VoiceMix&) {}
    virtual void Stop(int /*channel*/) {}
    /// Holds every voice where it is, and the device silent, until it is called again with false.
    virtual void SetPaused(bool /*paused*/) {}
};

} // namespace Engine
