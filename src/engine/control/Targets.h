#pragma once
#include "engine/render/Gui.h"
#include "engine/scene/SceneObject.h"

/// Finds things as a test names them (docs/testing.md), and tells whether a player could see and press them.
namespace Engine::Targets {

/// In the order of the scenes and their trees. A text only ever finds labels that can be seen.
std::vector<Ref<SceneObject>> Find(std::string_view target, Inactive inactive = Inactive::Skip);

/// The controls of the immediate-mode interface whose text the target names, as the last frame drew them.
std::vector<Gui::Item> FindGuiItems(std::string_view target);

/// What the labels that can be seen say, inside `scope` or everywhere.
std::vector<std::string> VisibleTexts(Ref<SceneObject> scope = nullptr);

/// The middle of a rectangle, or an object's position through the main camera. Nothing when it is behind that.
std::optional<Vector2> ScreenPoint(SceneObject& object);
/// Active, not faded out, and with its middle on the screen and inside its masks. It may be covered.
bool IsVisible(SceneObject& object);
/// Why a press at its screen point would not reach it; empty when it would.
std::string Obstacle(SceneObject& object);
/// The first solid that stands between the main camera and an object of the world, when any does. What the camera
/// sits in, and the solids of the object's own tree, do not count.
std::string HiddenBy(SceneObject& object);

} // namespace Engine::Targets
