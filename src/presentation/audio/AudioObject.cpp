/*
 * Describes the sound emitter and listener components; neither lists any fields.
 */
#include "presentation/audio/AudioObject.h"

#include "base/Fields.h"

DESCRIBE(AudioObject, ADDED_BY_CODE)
DESCRIBE(AudioObjectListener, void())
