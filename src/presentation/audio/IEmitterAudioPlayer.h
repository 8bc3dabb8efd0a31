#pragma once

/// The looping sound of a burning or poisoned area.
class IEmitterAudioPlayer {
public:
    virtual void PlayEmitterAudio() = 0;
    virtual void StopEmitterAudio() = 0;

protected:
    ~IEmitterAudioPlayer() = default;
};
