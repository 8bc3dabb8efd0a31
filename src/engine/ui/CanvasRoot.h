#pragma once
#include "base/Ref.h"

#include <cstdint>

namespace Engine {

class Canvas;
class SceneObject;

/// Remembers the outermost canvas at or above an object, which is asked for several times a frame, and finds it again
/// only once the tree that the object lies in has changed.
class CanvasRoot {
public:
    /// Null where there is none.
    Canvas* Of(const SceneObject& object) const;

private:
    /// The root found last, the outermost object above the object then, and that object's tree version.
    mutable Ref<Canvas> _root;
    mutable Ref<const SceneObject> _top;
    mutable uint32_t _topVersion = 0;
};

} // namespace Engine
