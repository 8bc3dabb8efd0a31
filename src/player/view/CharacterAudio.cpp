/*
 * Wires a player's events to the footstep and voice audio players on the same object. Setup makes
 * the connections, and the events then call the audio players directly.
 */
#include "player/view/CharacterAudio.h"

#include "base/Fields.h"
#include "combat/ultimates/UltimateManager.h"
#include "player/controller/PlayerController.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "presentation/audio/CharVoiceAudioPlayer.h"
#include "presentation/audio/FootStepAudioPlayer.h"

DESCRIBE(CharacterAudio)

namespace {

/// The walker is a body or a first-person camera rig.
template <class Walker> void PlayStepsOf(Walker& walker, FootStepAudioPlayer& steps) {
    // A template suffices because the walker needs just these three events by name, and no common
    // base class.
    walker.OnFootStep.Add(&steps, &FootStepAudioPlayer::PlayFootstepSounds);
    walker.OnJump.Add(&steps, &FootStepAudioPlayer::PlayJumpSound);
    walker.OnLand.Add(&steps, &FootStepAudioPlayer::PlayLandSound);
}

} // namespace

void CharacterAudio::Setup(Ref<PlayerController> player) {
    FootStepAudioPlayer& steps = *GetComponent<FootStepAudioPlayer>();
    // The model, and the ultimate manager below, must already exist, as both are dereferenced
    // here.
    PlayStepsOf(*player->GetPerspectiveControl()->GetPlayerModel(), steps);
    // The local human's first-person camera raises steps of its own, so both sources feed the same
    // audio player.
    if (player->IsLocalHuman()) PlayStepsOf(*player->FpsCamera(), steps);

    CharVoiceAudioPlayer& voice = *GetComponent<CharVoiceAudioPlayer>();
    player->OnDied.Add(&voice, &CharVoiceAudioPlayer::DeathVoice);
    player->OnRevenge.Add(&voice, &CharVoiceAudioPlayer::RevengeVoice);
    player->GetUltimateManager()->OnRecallUltimate.Add(&voice, &CharVoiceAudioPlayer::UltimateVoice);
}
