/*
 * When an emitter is destroyed, the looping clips that events started on its object fade out;
 * voices started by a source are left alone.
 */
#include "engine/audio/SoundEmitter.h"

#include "base/Fields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Voices.h"

namespace Engine {

DESCRIBE(SoundEmitter, ADDED_BY_CODE)

void SoundEmitter::OnDestroyed() {
    constexpr float FadeSeconds = 0.3f;
    const auto isOwnLoop = [this](const Voice& voice) {
        return voice.object == &GetObject() && !voice.event.empty() && voice.clip && voice.clip->Loops();
    };
    Voices::Get().Stop(isOwnLoop, FadeSeconds);
}

} // namespace Engine
