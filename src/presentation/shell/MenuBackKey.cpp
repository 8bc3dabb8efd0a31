#include "presentation/shell/MenuBackKey.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/AppStateManager.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"

DESCRIBE(MenuBackKey, FIELDS(_confirmExit), METHODS(Escape))

void MenuBackKey::HandleEscape(const InfoPopupData& confirmExit) {
    if (App::GetAppStateManager()->IsOnBattleState()) return;
    PopupManager& popups = *PopupManager::Instance();
    if (!popups.HasPopup())
        popups.ShowScreen<ConfirmationPopup>()->Setup(confirmExit, true, [] { App::Quit(true); });
    else if (popups.CanBack())
        popups.Back();
}
