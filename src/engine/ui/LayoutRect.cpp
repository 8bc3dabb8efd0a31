/*
 * Works out a rectangle's box from its parent's box, its anchors and what a layout or fit has
 * decided, and keeps the object's local position in step. `Apply` does this and records the result
 * in `_box`, `_applied` and `_appliedParent`; the next call compares the last two with the object
 * to notice a move made from outside. Reading through `Box` is therefore not passive: it first
 * refreshes the rectangles above, from the top down. Setters act at once on what hangs from the
 * anchors, while layouts and fits wait for `LayOutNow`, which settles the whole tree horizontally
 * and then vertically.
 */
#include "engine/ui/LayoutRect.h"

#include "base/CachedCast.h"
#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Layouts.h"

namespace Engine {
namespace {

/// Asked for by an object that no canvas holds.
bool layoutRequested = false;

// The last enabled layout visited wins; null when the object has none.
Layout* LayoutOn(const SceneObject& object) {
    Layout* found = nullptr;
    ForEachEnabled<Layout>(object, [&](Layout& layout) { found = &layout; });
    return found;
}

/// The active rectangles directly below an object, looking through objects that have none.
template <class Action> void ForEachChildRect(const SceneObject& object, const Action& action) {
    // An inactive child is skipped with all that lies below it. Each branch ends at its first
    // rectangle, so callers that want the whole tree recurse themselves.
    for (const SceneObject* child : object.ChildList()) {
        if (!child->ActiveSelf()) continue;
        if (LayoutRect* rect = LayoutRect::On(*child))
            action(*rect);
        else
            ForEachChildRect(*child, action);
    }
}

} // namespace

DESCRIBE(LayoutRect, FIELDS(_anchorMin, _anchorMax, _pivot, _position, _size, _minSize, _grow, _fit, _floating),
         PROPERTIES(AnchoredPosition, AnchorMin, AnchorMax, Size, Width, Height, Shift))

LayoutRect& LayoutRect::Of(SceneObject& object) {
    return *object.GetOrAddComponent<LayoutRect>();
}

LayoutRect* LayoutRect::On(const SceneObject& object) {
    for (Component* component : object.ComponentList()) {
        if (auto* rect = CachedCast<LayoutRect>(component)) return rect;
    }
    return nullptr;
}

void LayoutRect::InvalidateLayout(const SceneObject& object) {
    if (Canvas* canvas = Canvas::RootOf(object))
        canvas->RequestLayout(object);
    else
        layoutRequested = true;
}

LayoutRect* LayoutRect::LayoutRootOf(const SceneObject& object) {
    LayoutRect* rect = On(object);
    for (Ref<SceneObject> above = object.Parent(); !rect && above; above = above->Parent()) rect = On(*above);
    return rect ? &rect->LayoutRoot() : nullptr;
}

// Reading clears the flag, so one request is reported to one caller only.
bool LayoutRect::TakeLayoutRequest() {
    return std::exchange(layoutRequested, false);
}

// ---- From the anchors to the box and the object's position ----

LayoutRect* LayoutRect::ParentRect() const {
    for (Ref<SceneObject> above = GetObject().Parent(); above; above = above->Parent()) {
        if (LayoutRect* rect = On(*above)) return rect;
    }
    return nullptr;
}

// Without a rectangle above, the box is empty and at the origin: the anchors then add no length,
// and positions count from the parent object's own origin.
Rect LayoutRect::ParentBox() const {
    const LayoutRect* parent = ParentRect();
    return parent ? parent->Box() : Rect{};
}

Rect LayoutRect::Box() const {
    Refresh();
    return _box;
}

Vector2 LayoutRect::AnchorPoint(const Rect& parent) const {
    // The pivot picks a point within the span of the anchors. With a parent from x = -100 to 100,
    // anchors at 0.25 and 0.75 and a pivot of 0.5, that is -100 + 200 * (0.25 + 0.5 * 0.5) = 0.
    return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

void LayoutRect::OnCreated() {
    // A canvas in the world hangs its rectangle from where its object was put, as a copy placed at a point is.
    const Ref<Canvas> own = GetObject().GetComponent<Canvas>();
    // Has to come before the first `Refresh`, which writes the object's position from `_position`
    // and would lose the place where it was put.
    if (own && own->IsRoot() && own->Mode() == CanvasMode::World) _position += GetObject().LocalPosition().Xy();
    Refresh();
}

void LayoutRect::Refresh() const {
    Apply(ParentBox());
}

// Turns a move of the object since the last `Apply` into a change of `_position`, so that the
// `Apply` under way does not undo it. Nothing is adopted before the first `Apply`, or while a
// layout holds the rectangle: its object is then simply put back.
void LayoutRect::AdoptMove(const Rect& parent) const {
    const Vector2 actual = GetObject().LocalPosition().Xy();
    const bool hasNewParent = _appliedParent != GetObject().Parent();
    // A start was measured from the old parent's edge and means nothing under a new one. The
    // lengths stay until the next `Settle`.
    if (hasNewParent) _driven[0].start = _driven[1].start = std::nullopt;
    if (!_applied || actual == *_applied || _driven[0].start) return;
    // Under the same parent only the difference counts: moved from x = 10 to 15, a `_position` of
    // 3 becomes 8. Under a new parent the old offset has no meaning, so it is worked out afresh to
    // leave the object where it was put.
    _position = hasNewParent ? actual - _shift - AnchorPoint(parent) : _position + (actual - *_applied);
}

void LayoutRect::Apply(const Rect& parent) const {
    AdoptMove(parent);
    // Stretched anchors make `_size` a difference: in a parent 400 wide, anchors at 0 and 1 with a
    // `_size` of -20 give 380.
    Vector2 size = parent.Size() * (_anchorMax - _anchorMin) + _size;
    Vector2 position = AnchorPoint(parent) + _position;
    for (int axis = 0; axis < 2; ++axis) {
        const auto& [start, length] = _driven[axis];
        if (length) size[axis] = *length;
        // Needs the final size, since the start is that of the edge and the object sits at the
        // pivot. A parent from x = -200, a start of 10, a length of 80 and a pivot of 0.5 give
        // -200 + 10 + 40 = -150.
        if (start) position[axis] = parent.Min()[axis] + *start + size[axis] * _pivot[axis];
    }
    position += _shift;
    const Rect box{-size.x * _pivot.x, -size.y * _pivot.y, size.x, size.y};
    if (box != _box) NoteLookChange();
    _box = box;

    SceneObject& object = GetObject();
    if (object.LocalPosition().Xy() != position)
        object.SetLocalPosition(Vector3::From(position, object.LocalPosition().z));
    // Includes the shift, so that a shift is not taken for a move of the object on the next call.
    _applied = position;
    _appliedParent = object.Parent();
}

bool LayoutRect::ShapesLayout() const {
    return _fit != Fit::None || Resized.HasHandlers() || IsInLayout() || LayoutOn(GetObject());
}

void LayoutRect::Reapply() {
    const Rect before = _box;
    Refresh();
    // A change of position alone ends here: the child objects move along with this one, and their
    // boxes depend only on the size and pivot of this box.
    if (_box == before) return;
    // What hangs from the anchors follows at once; only a layout's or a fit's part waits for the end of the frame.
    if (ShapesLayout()) InvalidateLayout(GetObject());
    ForEachChildRect(GetObject(), [](LayoutRect& child) { child.Reapply(); });
}

// The `Refresh` comes first so that a pending move is adopted under the old anchors and pivot. The
// layout is asked for even if the box stays as it is, because a new minimum or fixed size may
// matter to a layout alone.
template <class T> void LayoutRect::Change(T& field, T value) {
    Refresh();
    if (field == value) return;
    field = value;
    if (ShapesLayout()) InvalidateLayout(GetObject());
    Reapply();
}

void LayoutRect::OnChildrenChanged() {
    // Only a layout places children by one another; one that keeps to its anchors asks for itself when it shows.
    if (LayoutOn(GetObject())) InvalidateLayout(GetObject());
}

void LayoutRect::OnParentChanged() {
    InvalidateLayout(GetObject());
}

// ---- Anchors, position and size ----

void LayoutRect::SetAnchorMin(Vector2 anchor) {
    Change(_anchorMin, anchor);
}

void LayoutRect::SetAnchorMax(Vector2 anchor) {
    Change(_anchorMax, anchor);
}

void LayoutRect::SetPivot(Vector2 pivot) {
    Change(_pivot, pivot);
}

void LayoutRect::AnchorAt(Alignment alignment) {
    SetAnchorMin(PointOf(alignment));
    SetAnchorMax(PointOf(alignment));
    SetPivot(PointOf(alignment));
}

// With insets of 10 all round and a pivot of 0.5, the offsets 10 and -10 become an extra size of
// -20 and an anchored position of 10 - 20 * 0.5 = 0.
void LayoutRect::FillParent(Insets insets) {
    SetAnchorMin(Vector2::Zero);
    SetAnchorMax(Vector2::One);
    SetOffsets(insets.LowerLeft(), -insets.UpperRight());
}

Vector2 LayoutRect::AnchoredPosition() const {
    const Rect parent = ParentBox();
    Apply(parent);
    // While a layout places the rectangle, `_position` is only what it will return to, so the
    // answer is derived from where the object really is.
    return _driven[0].start ? *_applied - _shift - AnchorPoint(parent) : _position;
}

void LayoutRect::SetAnchoredPosition(Vector2 position) {
    const Rect parent = ParentBox();
    // Adopts a pending move before the new value is stored; otherwise the second `Apply` would add
    // that move to it.
    Apply(parent);
    _position = position;
    Apply(parent);
}

void LayoutRect::SetShift(Vector2 shift) {
    const Rect parent = ParentBox();
    Apply(parent);
    _shift = shift;
    Apply(parent);
}

void LayoutRect::SetExtraSize(Vector2 size) {
    Change(_size, size);
}

Vector2 LayoutRect::LowerLeftOffset() const {
    return AnchoredPosition() - _size * _pivot;
}

Vector2 LayoutRect::UpperRightOffset() const {
    return LowerLeftOffset() + _size;
}

void LayoutRect::SetLowerLeftOffset(Vector2 offset) {
    SetOffsets(offset, UpperRightOffset());
}

void LayoutRect::SetUpperRightOffset(Vector2 offset) {
    SetOffsets(LowerLeftOffset(), offset);
}

void LayoutRect::SetOffsets(Vector2 lowerLeft, Vector2 upperRight) {
    // The size goes first, because the next line reads the new `_size`.
    SetExtraSize(upperRight - lowerLeft);
    SetAnchoredPosition(lowerLeft + _size * _pivot);
}

// In a layout the extra size is the fixed size itself; elsewhere the span of the anchors is taken
// off. A size of 100 between anchors at 0 and 1 of a parent 400 wide is stored as -300.
void LayoutRect::SetSize(Vector2 size) {
    // Both lengths in one change, so that what hangs from the rectangle follows it once.
    SetExtraSize(IsInLayout() ? size : size - ParentBox().Size() * (_anchorMax - _anchorMin));
}

void LayoutRect::SetLength(Axis axis, float length) {
    Vector2 size = _size;
    Along(size, axis) = IsInLayout() ? length : length - Along(ParentBox().Size() * (_anchorMax - _anchorMin), axis);
    SetExtraSize(size);
}

// ---- Layout ----

void LayoutRect::SetMinSize(Vector2 size) {
    Change(_minSize, size);
}

bool LayoutRect::Fits(Axis axis) const {
    return _fit == Fit::Both || _fit == (axis == Axis::Horizontal ? Fit::Width : Fit::Height);
}

// Only the direct parent counts, as in `Layout::Items`; a layout further up does not place this
// rectangle.
bool LayoutRect::IsInLayout() const {
    const Ref<SceneObject> parent = GetObject().Parent();
    return !_floating && parent && LayoutOn(*parent);
}

float LayoutRect::ContentSize(Axis axis) const {
    float size = Along(_minSize, axis);
    // A layout speaks for the whole object: the other elements beside it are not asked.
    if (const Layout* layout = LayoutOn(GetObject())) return std::max(size, layout->PreferredSize(axis));
    ForEachEnabled<UiElement>(GetObject(), [&](UiElement& part) { size = std::max(size, part.PreferredSize(axis)); });
    return size;
}

float LayoutRect::WantedSize(Axis axis) const {
    return HasFixedSize(axis) ? std::max(Along(_size, axis), Along(_minSize, axis)) : ContentSize(axis);
}

void LayoutRect::Place(Axis axis, float start, float length) {
    // Marks the present parent as known, or else `AdoptMove` would take it for a new one and drop
    // the start set here.
    _appliedParent = GetObject().Parent();
    _driven[static_cast<int>(axis)] = {start, length};
}

// Goes from parent to child, one axis at a time. The box is applied before the layout arranges the
// children, because `Room` reads it, and the children settle last, because that is when they take
// up what `Place` recorded.
void LayoutRect::Settle(Axis axis) {
    if (!IsInLayout()) {
        _driven[static_cast<int>(axis)] = {.length = Fits(axis) ? std::optional(ContentSize(axis)) : std::nullopt};
    }
    const LayoutRect* parent = ParentRect();
    // The parent's stored box is current here: it was settled just before, or refreshed by
    // `LayOutNow` for the topmost one.
    Apply(parent ? parent->_box : Rect{});
    if (Layout* layout = LayoutOn(GetObject())) layout->ArrangeChildren(axis);
    ForEachChildRect(GetObject(), [axis](LayoutRect& child) { child.Settle(axis); });
}

LayoutRect& LayoutRect::LayoutRoot() {
    // `Of` gives a parent that has a layout but no rectangle one of its own.
    LayoutRect* top = this;
    while (top->IsInLayout()) top = &Of(*top->GetObject().Parent());
    return *top;
}

void LayoutRect::LayOutNow() {
    LayoutRect& top = LayoutRoot();
    top.Refresh();
    // Widths are settled throughout the tree before any height, since the height of wrapped text
    // depends on its width.
    top.Settle(Axis::Horizontal);
    top.Settle(Axis::Vertical);
}

void LayoutRect::AnnounceSize() {
    // The new size is stored before the event is raised, so a handler that comes back here does
    // not raise it again for the same size.
    if (std::exchange(_announcedSize, _box.Size()) != _box.Size()) Resized.Raise();
}

// ---- World and screen ----

Rect LayoutRect::BoxWithin(const Rect& parentBox) const {
    Apply(parentBox);
    return _box;
}

std::array<Vector3, 4> LayoutRect::WorldCorners() const {
    return CornersOf(Box());
}

std::array<Vector3, 4> LayoutRect::CornersOf(const Rect& box) const {
    const Matrix4& world = GetObject().LocalToWorld();
    const auto corner = [&world](float x, float y) { return world.TransformPoint({x, y, 0}); };
    return {corner(box.x, box.y), corner(box.x, box.Max().y), corner(box.Max().x, box.Max().y),
            corner(box.Max().x, box.y)};
}

Rect LayoutRect::ScreenBounds() const {
    return ScreenBoundsOf(Box());
}

Rect LayoutRect::ScreenBoundsOf(const Rect& box) const {
    const Canvas* canvas = _canvas.Of(GetObject());
    // What `Canvas::WorldToScreen` does for each corner, with the camera found once.
    const Camera* camera = canvas ? canvas->GetCamera() : nullptr;
    Vector2 min{Math::Infinity, Math::Infinity};
    Vector2 max = -min;
    for (const Vector3 corner : CornersOf(box)) {
        // Without a canvas or a camera, world coordinates are taken as pixels.
        const Vector2 point = (camera ? camera->WorldToScreen(corner) : corner).Xy();
        min = Vector2::Min(min, point);
        max = Vector2::Max(max, point);
    }
    return Rect::FromMinMax(min, max);
}

std::optional<Vector3> LayoutRect::ScreenToWorld(Vector2 screenPoint) const {
    Refresh();
    const Canvas* canvas = _canvas.Of(GetObject());
    return canvas ? canvas->ScreenToPlaneOf(GetObject(), screenPoint) : std::nullopt;
}

std::optional<Vector2> LayoutRect::ScreenToLocal(Vector2 screenPoint) const {
    const std::optional<Vector3> world = ScreenToWorld(screenPoint);
    return world ? std::optional(GetObject().InverseTransformPoint(*world).Xy()) : std::nullopt;
}

bool LayoutRect::ContainsScreenPoint(Vector2 screenPoint) const {
    const std::optional<Vector2> local = ScreenToLocal(screenPoint);
    // `_box` can be read directly, as `ScreenToLocal` has just refreshed it.
    return local && _box.Contains(*local);
}

} // namespace Engine
