/*
 * Plays a tab's click sound, if an audio player exists, then notifies. Clicking does not recolour
 * the tab; that waits for Selected.
 */
#include "ui/shell/TabButton.h"

#include "presentation/audio/MenuAudioPlayer.h"
#include "ui/UiKit.h"

DESCRIBE(TabButtonBase, FIELDS(_category), OPTIONAL(_background, _selectedColor, _normalColor), METHODS(Click))

void TabButtonBase::Click() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonGeneral();
    Notify();
}

void TabButtonBase::Selected(bool selected) {
    if (_background) _background->SetColor(selected ? _selectedColor : _normalColor);
}
