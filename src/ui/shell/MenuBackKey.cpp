/*
 * Handles the back key in menus, doing nothing during a battle. With no popup open it asks before
 * quitting; otherwise it goes back, if the popup manager allows that.
 */
#include "ui/shell/MenuBackKey.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/AppStateManager.h"
#include "ui/shell/MessagePopups.h"
#include "ui/shell/PopupManager.h"

DESCRIBE(MenuBackKey, FIELDS(_confirmExit), METHODS(Escape))

void MenuBackKey::HandleEscape(const InfoPopupData& confirmExit) {
    if (App::GetAppStateManager()->IsOnBattleState()) return;
    PopupManager& popups = *PopupManager::Instance();
    if (!popups.HasPopup())
        popups.ShowScreen<ConfirmationPopup>()->Setup(confirmExit, true, [] { App::Quit(true); });
    else if (popups.CanBack())
        popups.Back();
}
