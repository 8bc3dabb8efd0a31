#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

// What the header of a screen or widget refers to. Its `.cpp` includes presentation/shell/UiKit.h.

namespace Engine {
class AlphaGroup;
class Blocker;
class Button;
class Canvas;
class Graphic;
class Image;
class Label;
class LayoutRect;
class Material;
class ScrollView;
class Sprite;
class Toggle;
class Tweener;
} // namespace Engine

namespace Vexlo::Modules {
class LocalizationKey;
}
using Vexlo::Modules::LocalizationKey;
