#pragma once
#include "presentation/audio/MenuAudioPlayer.h"

/// Plays one of the menu's sounds, when the menu has its player: `PlayMenuSound(&MenuAudioPlayer::OpenStore)`.
inline void PlayMenuSound(void (MenuAudioPlayer::*sound)()) {
    if (MenuAudioPlayer::IsValid()) ((*MenuAudioPlayer::Instance()).*sound)();
}
