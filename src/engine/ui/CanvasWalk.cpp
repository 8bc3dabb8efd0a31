#include "engine/ui/CanvasWalk.h"

#include "base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {
namespace {

using Visitor = std::function<void(UiElement&, const ElementPlace&)>;

/// The parent's matrix times the object's local pose. Most objects of an interface are only moved, and then only the
/// translation is worked out: its sums are taken as the whole product takes them, and the other columns differ from
/// the product's at most in the sign of a zero.
Matrix4 Followed(const Matrix4& parent, const SceneObject& object) {
    const Vector3 position = object.LocalPosition();
    if (object.LocalRotation() != Quaternion{} || object.LocalScale() != Vector3::One)
        return parent * Matrix4::Compose(position, object.LocalRotation(), object.LocalScale());
    Matrix4 moved = parent;
    moved.columns[3] = parent * Vector4::From(position, 1);
    return moved;
}

/// The place of an object, given its parent's. Local poses keep it exact however far the canvas is from the origin.
/// `forEachElement` calls its argument with each enabled element of the object.
template <class ForEachElement>
ElementPlace Descend(const ElementPlace& parent, const SceneObject& object, bool isRoot, const LayoutRect* rect,
                     ForEachElement forEachElement) {
    ElementPlace place = parent;
    if (!isRoot) place.toCanvas = Followed(parent.toCanvas, object);
    place.ownBox = rect != nullptr;
    if (!rect) return place;
    place.box = rect->SettledBox();
    const Vector2 center = place.toCanvas.TransformPoint(Vector3::From(place.box.Center())).Xy();
    const Vector2 reach = (place.toCanvas.columns[0].Xyz().Abs() * std::fabs(place.box.width / 2) +
                           place.toCanvas.columns[1].Xyz().Abs() * std::fabs(place.box.height / 2))
                              .Xy();
    place.bounds = Rect::FromMinMax(center - reach, center + reach);
    forEachElement([&](const UiElement& element) { element.PassOn(place.inherited, place.bounds); });
    return place;
}

ElementPlace PlaceOf(const SceneObject& object, const SceneObject* root) {
    const bool isRoot = &object == root || !object.Parent();
    return Descend(isRoot ? ElementPlace{} : PlaceOf(*object.Parent(), root), object, isRoot, LayoutRect::On(object),
                   [&](auto action) { ForEachEnabled<UiElement>(object, action); });
}

ElementPlace PlaceOf(const SceneObject& object) {
    const Canvas* root = Canvas::RootOf(object);
    return PlaceOf(object, root ? &root->GetObject() : nullptr);
}

/// Visits the elements below a canvas. Each object's components are read once, for its rectangle, its elements and
/// whether it holds a canvas of its own; the elements wait in a list shared by the whole walk.
class Walker {
public:
    Walker(const Visitor& visit, FadedParts faded)
        : _visit(visit), _skipsFaded(faded == FadedParts::Skip), _elements(std::move(Spare())) {
        _elements.clear();
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    ~Walker() { Spare() = std::move(_elements); }

    /// `top` is the object of the outermost canvas at or above `root`.
    void WalkFrom(const SceneObject& root, const SceneObject& top) {
        ReadParts(root);
        const ElementPlace place = PlaceOf(root, &top);
        if (!IsSkipped(place)) Walk(root, place, 0);
    }

private:
    struct Parts {
        const LayoutRect* rect = nullptr;
        bool holdsCanvas = false;
    };

    bool IsSkipped(const ElementPlace& place) const { return _skipsFaded && place.inherited.alpha <= 0; }

    /// Kept between walks, so that walking allocates nothing.
    static std::vector<UiElement*>& Spare() {
        static std::vector<UiElement*> spare;
        return spare;
    }

    /// Lists the object's enabled elements after those already listed.
    Parts ReadParts(const SceneObject& object) {
        Parts parts;
        for (Component* component : object.ComponentList()) {
            if (auto* rect = CachedCast<const LayoutRect>(component)) {
                if (!parts.rect) parts.rect = rect;
            } else if (UiElement* element = KindOf<UiElement>(*component)) {
                parts.holdsCanvas = parts.holdsCanvas || CachedCast<const Canvas>(element);
                if (element->Enabled()) _elements.push_back(element);
            }
        }
        return parts;
    }

    /// The object's own elements are those listed from `first` on.
    void Walk(const SceneObject& object, const ElementPlace& place, size_t first) {
        for (size_t index = first; index < _elements.size(); ++index) _visit(*_elements[index], place);
        const size_t childFirst = _elements.size();
        for (const SceneObject* child : object.ChildList()) {
            if (!child->ActiveSelf()) continue;
            const Parts parts = ReadParts(*child);
            if (!parts.holdsCanvas) {
                const auto forEachElement = [&](auto action) {
                    for (size_t index = childFirst; index < _elements.size(); ++index) action(*_elements[index]);
                };
                const ElementPlace childPlace = Descend(place, *child, false, parts.rect, forEachElement);
                if (!IsSkipped(childPlace)) Walk(*child, childPlace, childFirst);
            }
            _elements.resize(childFirst);
        }
    }

    const Visitor& _visit;
    const bool _skipsFaded;
    std::vector<UiElement*> _elements;
};

} // namespace

void Guarded(const SceneObject& object, const std::function<void()>& action) {
    const Ref<const SceneObject> alive = object;
    try {
        action();
    } catch (...) {
        Log::Fault(alive ? alive->Path() : "a destroyed interface object");
    }
}

void WalkCanvas(const Canvas& canvas, const Visitor& visit, FadedParts faded) {
    Walker(visit, faded).WalkFrom(canvas.GetObject(), canvas.Root().GetObject());
}

Inherited InheritedAt(const SceneObject& object) {
    return PlaceOf(object).inherited;
}

} // namespace Engine
