/*
 * Registers the weapon sound types and connects a weapon's animation events to its player. Each
 * event then calls one Play method, so the animation sets the timing of the sounds.
 */
#include "presentation/audio/WeaponAudio.h"

#include "base/Fields.h"
#include "core/AnimationEvents.h"

DESCRIBE(WeaponAudioCollection, FIELDS(Shoot, ReloadStart, ReloadLoop, ReloadEnd, Recall, Knock))
DESCRIBE(SniperAudioCollection, FIELDS(AfterShot))
DESCRIBE(PumpShotgunAudioCollection, FIELDS(AfterShot))
DESCRIBE(WeaponAudioPlayer, FIELDS(audioCollection),
         METHODS(PlayShoot, PlayReloadStart, PlayReloadLoop, PlayReloadEnd, PlayRecall, PlayKnock))
DESCRIBE(PistolAudioPlayer, void())
DESCRIBE(AssaultRifleAudioPlayer, void())
DESCRIBE(ShotgunAudioPlayer, void())
DESCRIBE(SniperAudioPlayer, METHODS(PlayAfterShot))
DESCRIBE(PumpShotgunAudioPlayer, METHODS(PlayAfterShot))

void WeaponAudioPlayer::SetAudioToAnimationEvents(WeaponAnimationEvents& receiver) {
    // These six slots are filled for any weapon, whether or not it has a use for them; a new
    // common sound needs a slot here as well as a Play method.
    receiver.shoot = ActionOf(this, &WeaponAudioPlayer::PlayShoot);
    receiver.reloadStart = ActionOf(this, &WeaponAudioPlayer::PlayReloadStart);
    receiver.reloadLoop = ActionOf(this, &WeaponAudioPlayer::PlayReloadLoop);
    receiver.reloadEnd = ActionOf(this, &WeaponAudioPlayer::PlayReloadEnd);
    receiver.recall = ActionOf(this, &WeaponAudioPlayer::PlayRecall);
    receiver.knock = ActionOf(this, &WeaponAudioPlayer::PlayKnock);
    // Only a player with this interface, such as the sniper or the pump shotgun, fills the slot.
    // For a pistol the cast gives null and afterShot stays as it was.
    if (auto* player = dynamic_cast<IWeaponAudioAfterShot*>(this))
        receiver.afterShot = ActionOf(player, &IWeaponAudioAfterShot::PlayAfterShot);
}
