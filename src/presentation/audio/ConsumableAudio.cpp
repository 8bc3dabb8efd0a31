/*
 * Describes the consumables' collections and players, and connects a player to a consumable's
 * animation events. Shoot and recall are connected for every player, while the two effect slots
 * depend on which effect interfaces its concrete class implements.
 */
#include "presentation/audio/ConsumableAudio.h"

#include "base/Fields.h"
#include "core/AnimationEvents.h"

DESCRIBE(ConsumableAudioCollection, FIELDS(Recall, Shoot))
DESCRIBE(GrenadeAudioCollection, void())
DESCRIBE(MolotovAudioCollection, void())
DESCRIBE(SentryGunAudioCollection, void())
DESCRIBE(ShieldAudioCollection, void())
DESCRIBE(MedPackAudioCollection, FIELDS(fx1_Injection, fx2_Healing))
DESCRIBE(SpeedBoostAudioCollection, FIELDS(fx1PlayActivateSfx, stopActivateSfx, wearOff))
DESCRIBE(ConsumableAudioPlayer, FIELDS(audioCollection), METHODS(PlayShoot, PlayRecall))
DESCRIBE(MedPackAudioPlayer, METHODS(PlayFx1, PlayFx2))
DESCRIBE(SpeedBoostAudioPlayer, METHODS(PlayFx1, StopActivateSound, PlayWearOff))

void ConsumableAudioPlayer::SetAudioToAnimationEvents(ConsumableAnimationEvents& receiver) {
    receiver.shoot = ActionOf(this, &ConsumableAudioPlayer::PlayShoot);
    receiver.recall = ActionOf(this, &ConsumableAudioPlayer::PlayRecall);
    // A cast across from the base player to an interface that only some subclasses have. It gives
    // null for the others, and their `fx1` keeps its former action: a med pack's player fills both
    // effect slots, a speed boost's only this one.
    if (auto* player = dynamic_cast<IConsumableAudioFx1*>(this))
        receiver.fx1 = ActionOf(player, &IConsumableAudioFx1::PlayFx1);
    if (auto* player = dynamic_cast<IConsumableAudioFx2*>(this))
        receiver.fx2 = ActionOf(player, &IConsumableAudioFx2::PlayFx2);
}
