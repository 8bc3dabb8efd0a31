#pragma once
#include "engine/scene/Component.h"
#include "presentation/shell/InfoPopupData.h"

namespace Engine {
class Button;
}

/// What the back key does in the menu: it closes the top popup or, with none open, goes back as the top bar's back
/// button does while that is shown, and on a screen without one (Home) offers to quit.
class MenuBackKey final : public Engine::Component {
    ENGINE_COMPONENT(MenuBackKey)

public:
    void Escape() { HandleEscape(_confirmExit, _back); }
    static void HandleEscape(const InfoPopupData& confirmExit, const Ref<Engine::Button>& back = nullptr);

private:
    InfoPopupData _confirmExit;
    Ref<Engine::Button> _back;
};
