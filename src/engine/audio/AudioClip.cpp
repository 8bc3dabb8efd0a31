/*
 * Names the fields that are filled when a stored clip loads.
 */
#include "engine/audio/AudioClip.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(AudioClip, FIELDS(_samples, _loop))

} // namespace Engine
