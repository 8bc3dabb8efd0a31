/*
 * Turns actions on the menu's screens into events of one collection, posted on the player's own
 * object. Several actions share an event, so a change to one event can be heard in more than one
 * place. Screens can reach the player through a static reference, which the player fills in when
 * it is created.
 */
#pragma once
#include "presentation/audio/AudioPlayer.h"

class MenuAudioCollection final : public AudioCollection {
    DESCRIBED(MenuAudioCollection)

public:
    SoundEvent PlayMenuMusic, StopMenuMusic;
    // A state, not an event: it is set through `SetState` when the player is created, and is never
    // posted.
    SoundState MainThemeState;
    SoundEvent SfxCoinParticle, SfxGemParticle, SfxPurchase, BoxUnlockStart, BoxUnlockNow, ButtonGeneral, ButtonBack,
        OpenMenuScreen, OpenQuestsScreen, OpenChatScreen, ButtonSquare, ButtonBattle, ButtonPreBattle, OpenStoreScreen,
        ButtonSmallOffer, ButtonBigOffer, OpenCrateScreen, ButtonCharacter, ButtonWeapon, ButtonUpgrade,
        ButtonConsumable;
};

/// The menu's music and every sound of its screens. While one lives, a second destroys its own object.
class MenuAudioPlayer final : public AudioPlayer<MenuAudioCollection> {
    ENGINE_COMPONENT(MenuAudioPlayer)

public:
    // Does not test whether the music already plays; a second call posts the event again.
    void StartMenuMusic() { PostEvent(audioCollection->PlayMenuMusic); }
    void StopMenuMusic() { PostEvent(audioCollection->StopMenuMusic); }
    void ButtonGeneral() { PostEvent(audioCollection->ButtonGeneral); }
    // Shares the general button's event, so selecting a weapon has no sound of its own.
    void ButtonSelectWeapon() { PostEvent(audioCollection->ButtonGeneral); }
    void ButtonBack() { PostEvent(audioCollection->ButtonBack); }
    void ButtonPreBattle() { PostEvent(audioCollection->ButtonPreBattle); }
    void ButtonSmallOffer() { PostEvent(audioCollection->ButtonSmallOffer); }
    void ButtonBigOffer() { PostEvent(audioCollection->ButtonBigOffer); }
    // Opening a box at once and starting its unlock have separate events.
    void ButtonUnlockNow() { PostEvent(audioCollection->BoxUnlockNow); }
    void ButtonStartUnlock() { PostEvent(audioCollection->BoxUnlockStart); }
    void ButtonCharacter() { PostEvent(audioCollection->ButtonCharacter); }
    void ButtonConsumable() { PostEvent(audioCollection->ButtonConsumable); }
    // `ButtonWeapon` is heard on equipping a weapon, not on selecting one.
    void ButtonEquipWeapon() { PostEvent(audioCollection->ButtonWeapon); }
    void ButtonUpgrade() { PostEvent(audioCollection->ButtonUpgrade); }
    void OpenMainMenu() { PostEvent(audioCollection->OpenMenuScreen); }
    // Posts a button's event, where the other `Open` methods post a screen's.
    void OpenSideMenus() { PostEvent(audioCollection->ButtonSquare); }
    // The profile, the level road and the quests all post `OpenQuestsScreen`, so a new sound for
    // one of them needs an event of its own.
    void OpenProfile() { PostEvent(audioCollection->OpenQuestsScreen); }
    void OpenLevelRoad() { PostEvent(audioCollection->OpenQuestsScreen); }
    void OpenChat() { PostEvent(audioCollection->OpenChatScreen); }
    void OpenStore() { PostEvent(audioCollection->OpenStoreScreen); }
    void OpenQuests() { PostEvent(audioCollection->OpenQuestsScreen); }
    void OpenPopupCrate() { PostEvent(audioCollection->OpenCrateScreen); }
    void StingerProcessingPurchase() { PostEvent(audioCollection->SfxPurchase); }
    // The coin and gem events mark stages of the reward animation here, whatever the reward is:
    // coin as an element arrives, gem when the animation has finished.
    void RewardElementArrived() { PostEvent(audioCollection->SfxCoinParticle); }
    void RewardAnimationFinished() { PostEvent(audioCollection->SfxGemParticle); }
    /// Stops the music first.
    void ButtonBattle();
    // Posts nothing and ignores its argument.
    void NotImplementedSound(const std::string& /*methodName*/) {}

    // Empty until a player has been created, so test it, or call `IsValid`, before use.
    static Ref<MenuAudioPlayer> Instance() { return _instance; }
    static bool IsValid() { return static_cast<bool>(_instance); }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline Ref<MenuAudioPlayer> _instance;
};
