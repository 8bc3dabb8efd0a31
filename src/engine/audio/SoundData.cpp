/*
 * Registers the serialised fields of the sound data types through `DESCRIBE`; an event's `play` is
 * the one marked optional.
 */
#include "engine/audio/SoundData.h"

#include "base/Fields.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

DESCRIBE(SoundEventData, OPTIONAL(play),
         FIELDS(by, cases, bus, volume, range, pitchSpread, limit, stop, fade, mute, unmute))
DESCRIBE(SoundBankData, FIELDS(events))
DESCRIBE(SoundBus, FIELDS(parent, volume))
DESCRIBE(SoundMixer, FIELDS(buses, parameters, switches, states))

} // namespace Engine
