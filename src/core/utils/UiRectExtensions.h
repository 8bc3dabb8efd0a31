#pragma once
#include "engine/ui/LayoutRect.h"

namespace UiRectExtensions {

inline Vector2 GetSize(const Engine::LayoutRect& rect) {
    return rect.Size();
}

/// Grows or shrinks the rectangle around its pivot.
inline void SetSize(Engine::LayoutRect& rect, Vector2 size) {
    rect.SetSize(size);
}

} // namespace UiRectExtensions
