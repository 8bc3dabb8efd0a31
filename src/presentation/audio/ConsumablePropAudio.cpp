/*
 * Describes the collections and players of the props: a collection lists its events as fields, a
 * player lists its collection and the methods that post from it. The molotov's two emitter methods
 * are listed beside its own one, although an interface declares them.
 */
#include "presentation/audio/ConsumablePropAudio.h"

#include "base/Fields.h"

DESCRIBE(MedPackPropAudioCollection, FIELDS(Use))
DESCRIBE(MedPackPropAudioPlayer, FIELDS(audioCollection), METHODS(Use))
DESCRIBE(MolotovPropAudioCollection, FIELDS(hitBreak, playFlameLoop, stopFlameLoop))
DESCRIBE(MolotovPropAudioPlayer, FIELDS(audioCollection), METHODS(BottleBreak, PlayEmitterAudio, StopEmitterAudio))
DESCRIBE(SentryGunPropAudioCollection, FIELDS(Shoot, Unfold))
DESCRIBE(SentryGunPropAudioPlayer, FIELDS(audioCollection), METHODS(Shoot, Unfold))
DESCRIBE(ShieldPropAudioCollection, FIELDS(WearOf))
DESCRIBE(ShieldPropAudioPlayer, FIELDS(audioCollection), METHODS(WearOff))
DESCRIBE(SpeedBoostPropAudioCollection, FIELDS(Use))
DESCRIBE(SpeedBoostPropAudioPlayer, FIELDS(audioCollection), METHODS(Use))
