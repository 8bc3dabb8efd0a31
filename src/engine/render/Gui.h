#pragma once
#include "engine/math/Shapes.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Engine {

class GuiSkin;

/// A component that draws a developer interface, anew each frame while it is enabled.
class GuiComponent : public Component {
    ENGINE_COMPONENT(GuiComponent)

public:
    virtual void OnGui() = 0;

    void OnEnabled() override;
    void OnDisabled() override;
};

/// The immediate-mode calls, for use inside `OnGui`. Controls stack downwards from the screen's top left unless they
/// are in a row or an area. Sizes are in pixels.
namespace Gui {

enum class Style { Plain, Box, Foldout };

/// Zero leaves a limit open.
struct Limits {
    float minWidth = 0;
    float maxWidth = 0;
    float maxHeight = 0;
};

/// Paints what the component drawing now draws after this call in the skin's styles; none gives the plain look.
/// Each component begins plain.
void SetSkin(Ref<GuiSkin> skin);

/// From the screen's top left, y down. It scrolls when it overflows.
void BeginArea(Rect area);
void EndArea();
void BeginRow(Style style = Style::Plain);
void EndRow();
void BeginColumn(Style style = Style::Plain);
void EndColumn();
void Space(float pixels);
/// Sets what follows in a row well apart.
void FlexibleSpace();

void Label(std::string_view text, Limits limits = {});
/// True in the frame in which it is clicked.
bool Button(std::string_view text, Limits limits = {});
/// These return the value as the user has left it.
bool Toggle(bool value, std::string_view text, Style style = Style::Plain, Limits limits = {});
std::string TextField(std::string text, Limits limits = {});

/// Gives the next control an identity that holds when the controls before it change.
void NameNextControl(std::string name);
/// True for the first caller in a frame in which Return was pressed.
bool TakeReturnKey();

/// A control as the last frame drew it: its text (a field's content) and where it lies, in pixels from the screen's
/// bottom left. For tests that play the interface as a person would.
struct Item {
    std::string text;
    Rect rect;
};
const std::vector<Item>& LastFrameItems();

} // namespace Gui
} // namespace Engine
