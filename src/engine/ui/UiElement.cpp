/*
 * Ties an interface component to its rectangle and canvas. Enabling, disabling and changed fields
 * each report a new look and invalidate the layout, so that both catch up with the component.
 */
#include "engine/ui/UiElement.h"

#include "base/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/LayoutRect.h"

#include <algorithm>

namespace Engine {

DESCRIBE(UiElement)

LayoutRect& UiElement::GetRect() const {
    // Looked up on first use and kept, hence the mutable field.
    if (!_rect) _rect = LayoutRect::Of(GetObject());
    return *_rect;
}

bool UiElement::IsShown() const {
    const auto canvases = GetObject().GetComponentsInParents<Canvas>();
    // The emptiness test is needed because all_of is true for an empty list. One disabled canvas
    // above is enough to hide the element.
    return IsActiveAndEnabled() && !canvases.empty() &&
           std::ranges::all_of(canvases, [](Ref<Canvas> canvas) { return canvas->Enabled(); }) &&
           InheritedAt(GetObject()).alpha > 0;
}

void UiElement::OnEnabled() {
    NoteLookChange();
    GetRect();
    // Layer 0 counts as unset; an object on another layer keeps it.
    const Canvas* canvas = GetObject().Layer() == 0 ? Canvas::RootOf(GetObject()) : nullptr;
    if (canvas) GetObject().SetLayer(canvas->GetObject().Layer());
    LayoutRect::InvalidateLayout(GetObject());
}

void UiElement::OnDisabled() {
    NoteLookChange();
    LayoutRect::InvalidateLayout(GetObject());
}

void UiElement::OnFieldsChanged() {
    NoteLookChange();
    LayoutRect::InvalidateLayout(GetObject());
}

} // namespace Engine
