#include "engine/ui/CanvasWalk.h"

#include "base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

using Visitor = std::function<void(UiElement&, const ElementPlace&)>;

/// The place of an object, given its parent's. Local poses keep it exact however far the canvas is from the origin.
ElementPlace Descend(const ElementPlace& parent, const SceneObject& object, bool isRoot) {
    ElementPlace place = parent;
    if (!isRoot) {
        place.toCanvas =
            parent.toCanvas * Matrix4::Compose(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
    }
    const LayoutRect* rect = LayoutRect::On(object);
    if (!rect) return place;
    place.box = rect->SettledBox();
    const Vector2 center = place.toCanvas.TransformPoint(Vector3::From(place.box.Center())).Xy();
    const Vector2 reach = (place.toCanvas.columns[0].Xyz().Abs() * std::fabs(place.box.width / 2) +
                           place.toCanvas.columns[1].Xyz().Abs() * std::fabs(place.box.height / 2))
                              .Xy();
    place.bounds = Rect::FromMinMax(center - reach, center + reach);
    ForEachEnabled<UiElement>(object, [&](UiElement& element) { element.PassOn(place.inherited, place.bounds); });
    return place;
}

ElementPlace PlaceOf(const SceneObject& object, const SceneObject* root) {
    const bool isRoot = &object == root || !object.Parent();
    return Descend(isRoot ? ElementPlace{} : PlaceOf(*object.Parent(), root), object, isRoot);
}

ElementPlace PlaceOf(const SceneObject& object) {
    const Canvas* root = Canvas::RootOf(object);
    return PlaceOf(object, root ? &root->GetObject() : nullptr);
}

bool HasCanvas(const SceneObject& object) {
    return std::ranges::any_of(object.ComponentList(), [](Component* part) { return dynamic_cast<Canvas*>(part); });
}

void Walk(const SceneObject& object, const ElementPlace& place, const Visitor& visit) {
    ForEachEnabled<UiElement>(object, [&](UiElement& element) { visit(element, place); });
    for (const SceneObject* child : object.ChildList()) {
        if (child->ActiveSelf() && !HasCanvas(*child)) Walk(*child, Descend(place, *child, false), visit);
    }
}

} // namespace

void Guarded(const SceneObject& object, const std::function<void()>& action) {
    const Ref<const SceneObject> alive = object;
    try {
        action();
    } catch (...) {
        Log::Fault(alive ? alive->Path() : "a destroyed interface object");
    }
}

void WalkCanvas(const Canvas& canvas, const Visitor& visit) {
    Walk(canvas.GetObject(), PlaceOf(canvas.GetObject()), visit);
}

Inherited InheritedAt(const SceneObject& object) {
    return PlaceOf(object).inherited;
}

} // namespace Engine
