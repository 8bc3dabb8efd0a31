/*
 * Describes the voice collection's events and the player's methods that post them.
 */
#include "presentation/audio/CharVoiceAudioPlayer.h"

#include "base/Fields.h"

DESCRIBE(CharVoiceAudioCollection, FIELDS(ultimate, death, revenge))
DESCRIBE(CharVoiceAudioPlayer, FIELDS(audioCollection), METHODS(UltimateVoice, DeathVoice, RevengeVoice))
