/*
 * Registers the ultimate sound types and wires a player to the animation events of an ultimate. An
 * event that fires then calls the matching Play method, which posts a sound of the player's
 * collection.
 */
#include "presentation/audio/UltimateAudio.h"

#include "base/Fields.h"
#include "core/AnimationEvents.h"

DESCRIBE(UltimateAudioCollection, FIELDS(Recall, Shoot))
DESCRIBE(AgentUltimateAudioCollection, void())
DESCRIBE(DronePilotUltimateAudioCollection, void())
DESCRIBE(PoisonUltimateAudioCollection, void())
DESCRIBE(ResearcherUltimateAudioCollection, void())
DESCRIBE(SoldierUltimateAudioCollection, void())
DESCRIBE(TankUltimateAudioCollection, FIELDS(Fx1_Charge))
DESCRIBE(UltimateAudioPlayer, FIELDS(audioCollection), METHODS(PlayShoot, PlayRecall))
DESCRIBE(AgentUltimateAudioPlayer, void())
DESCRIBE(DronePilotUltimateAudioPlayer, void())
DESCRIBE(PoisonUltimateAudioPlayer, void())
DESCRIBE(ResearcherUltimateAudioPlayer, void())
DESCRIBE(SoldierUltimateAudioPlayer, void())
DESCRIBE(TankUltimateAudioPlayer, METHODS(PlayFx1))

void UltimateAudioPlayer::SetAudioToAnimationEvents(UltimateAnimationEvents& receiver) {
    // Actions bound here call into this player, and a later call with another player takes the
    // same slots over.
    receiver.shoot = ActionOf(this, &UltimateAudioPlayer::PlayShoot);
    receiver.recall = ActionOf(this, &UltimateAudioPlayer::PlayRecall);
    // The effect slots are optional. The cast looks at the real type of the player: a
    // TankUltimateAudioPlayer fills fx1, while fx2 and fx3 keep what they held.
    if (auto* player = dynamic_cast<IUltimateAudioFx1*>(this))
        receiver.fx1 = ActionOf(player, &IUltimateAudioFx1::PlayFx1);
    if (auto* player = dynamic_cast<IUltimateAudioFx2*>(this))
        receiver.fx2 = ActionOf(player, &IUltimateAudioFx2::PlayFx2);
    if (auto* player = dynamic_cast<IUltimateAudioFx3*>(this))
        receiver.fx3 = ActionOf(player, &IUltimateAudioFx3::PlayFx3);
}
