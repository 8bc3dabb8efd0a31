/*
 * The sound comes before the notice, so a tap is heard even where no listener is found; without a
 * background, selection changes nothing.
 */
#include "presentation/shell/TabButton.h"

#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/UiKit.h"

DESCRIBE(TabButtonBase, FIELDS(_category), OPTIONAL(_bg, _selectedColor, _unselectedColor), METHODS(SetTab))

void TabButtonBase::SetTab() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonGeneral();
    Notify();
}

void TabButtonBase::Selected(bool selected) {
    if (_bg) _bg->SetColor(selected ? _selectedColor : _unselectedColor);
}
