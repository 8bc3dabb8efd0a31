/*
 * Picks one reaction for each press of the back key by testing the game's state in a fixed order,
 * so a press never does two things.
 */
#include "presentation/shell/MenuBackKey.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/AppStateManager.h"
#include "engine/ui/Button.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"

DESCRIBE(MenuBackKey, FIELDS(_confirmExit), OPTIONAL(_back), METHODS(Escape))

void MenuBackKey::HandleEscape(const InfoPopupData& confirmExit, const Ref<Engine::Button>& back) {
    if (App::GetAppStateManager()->IsOnBattleState()) return;
    PopupManager& popups = *PopupManager::Instance();
    if (popups.HasPopup()) {
        // A popup that can't go back still uses up the press, so the screen below doesn't react.
        if (popups.CanBack()) popups.Back();
    } else if (back && back->GetObject().ActiveInHierarchy()) {
        back->Click();
    } else {
        popups.ShowScreen<ConfirmationPopup>()->Setup(confirmExit, true, [] { App::Quit(true); });
    }
}
