#pragma once
#include "engine/audio/SoundEmitter.h"
#include "engine/audio/SoundListener.h"

/// Every audio player's object has one; a player adds it when it is missing.
class AudioObject final : public Engine::SoundEmitter {
    ENGINE_COMPONENT(AudioObject)
};

/// Goes on a camera.
class AudioObjectListener final : public Engine::SoundListener {
    ENGINE_COMPONENT(AudioObjectListener)
};
