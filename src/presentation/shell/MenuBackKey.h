#pragma once
#include "engine/scene/Component.h"
#include "presentation/shell/InfoPopupData.h"

/// What the back key does in the menu: it closes the top popup or, with none open, offers to quit.
class MenuBackKey final : public Engine::Component {
    ENGINE_COMPONENT(MenuBackKey)

public:
    void Escape() { HandleEscape(_confirmExit); }
    static void HandleEscape(const InfoPopupData& confirmExit);

private:
    InfoPopupData _confirmExit;
};
