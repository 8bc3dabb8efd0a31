/*
 * Ties the menu music to the player's life: creation sets the theme state and starts the music,
 * while destruction or the battle button stops it.
 */
#include "presentation/audio/MenuAudioPlayer.h"

#include "base/Fields.h"

DESCRIBE(MenuAudioCollection,
         FIELDS(PlayMenuMusic, StopMenuMusic, MainThemeState, SfxCoinParticle, SfxGemParticle, SfxPurchase,
                BoxUnlockStart, BoxUnlockNow, ButtonGeneral, ButtonBack, OpenMenuScreen, OpenQuestsScreen,
                OpenChatScreen, ButtonSquare, ButtonBattle, ButtonPreBattle, OpenStoreScreen, ButtonSmallOffer,
                ButtonBigOffer, OpenCrateScreen, ButtonCharacter, ButtonWeapon, ButtonUpgrade, ButtonConsumable))
DESCRIBE(MenuAudioPlayer, FIELDS(audioCollection),
         METHODS(StartMenuMusic, StopMenuMusic, ButtonGeneral, ButtonSelectWeapon, ButtonBack, ButtonPreBattle,
                 ButtonSmallOffer, ButtonBigOffer, ButtonUnlockNow, ButtonStartUnlock, ButtonCharacter,
                 ButtonConsumable, ButtonEquipWeapon, ButtonUpgrade, OpenMainMenu, OpenSideMenus, OpenProfile,
                 OpenLevelRoad, OpenChat, OpenStore, OpenQuests, OpenPopupCrate, StingerProcessingPurchase,
                 RewardElementArrived, RewardAnimationFinished, ButtonBattle, NotImplementedSound))

void MenuAudioPlayer::OnCreated() {
    // The base adds the object's `AudioObject` and, with creation timing, takes the collection, so
    // both come before the first event is posted.
    AudioPlayer::OnCreated();
    if (!_instance)
        _instance = this;
    else
        Engine::Destroy(GetObject());
    // Set ahead of the music, so that the music starts in the main theme's state.
    audioCollection->MainThemeState.SetState();
    StartMenuMusic();
}

void MenuAudioPlayer::OnDestroyed() {
    // Before the base call, which can release the collection that holds the stop event.
    StopMenuMusic();
    AudioPlayer::OnDestroyed();
}

void MenuAudioPlayer::ButtonBattle() {
    StopMenuMusic();
    PostEvent(audioCollection->ButtonBattle);
}
