#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"

namespace Engine {

/// How one kind of developer-interface control is painted. A hover or press colour left clear takes the background.
struct GuiSkinStyle {
    DESCRIBED(GuiSkinStyle)

    Color text = Color::White;
    Color background = Color::Clear;
    Color hover = Color::Clear;
    Color press = Color::Clear;
    Color border = Color::Clear;
};

/// The named styles of a developer interface, which `Gui::SetSkin` puts on the controls a component draws.
class GuiSkin final : public DataAsset {
    DESCRIBED(GuiSkin)

public:
    GuiSkinStyle label, button, box, textField, foldout;
};

} // namespace Engine
