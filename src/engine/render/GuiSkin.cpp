/*
 * Lists the fields by which a skin and its styles are described.
 */
#include "engine/render/GuiSkin.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(GuiSkinStyle, FIELDS(text, background, hover, press, border))
DESCRIBE(GuiSkin, FIELDS(label, button, box, textField, foldout))

} // namespace Engine
