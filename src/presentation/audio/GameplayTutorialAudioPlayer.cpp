/*
 * Describes the tutorial collection's two events and the two methods that post them.
 */
#include "presentation/audio/GameplayTutorialAudioPlayer.h"

#include "base/Fields.h"

DESCRIBE(GameplayTutorialAudioCollection, FIELDS(BulletSoundEffect, TutorialFinishedStinger))
DESCRIBE(GameplayTutorialAudioPlayer, FIELDS(audioCollection), METHODS(BulletSoundEffect, TutorialFinishedStinger))
