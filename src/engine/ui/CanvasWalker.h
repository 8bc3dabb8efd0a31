#pragma once
#include "base/ScopeExit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/LayoutRect.h"

// The canvas walk itself, for the few callers that visit every element of every frame and so want their visitor
// inlined; everyone else goes through `WalkCanvas`.

namespace Engine::CanvasWalking {

/// Makes the plan again for the tree below `root`, rereading only the objects whose tree version changed.
void MakeWalkPlan(WalkPlan& plan, const SceneObject& root);
/// The place of an object below `root`, worked out from the top down.
ElementPlace PlaceOf(const SceneObject& object, const SceneObject* root);

/// The parent's matrix times the object's local pose. Most objects of an interface are only moved, and then only the
/// translation is worked out: its sums are taken as the whole product takes them, and the other columns differ from
/// the product's at most in the sign of a zero.
inline Matrix4 Followed(const Matrix4& parent, const SceneObject& object) {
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

/// What a walk does with the parts of a canvas, each an active object below its root and all below that: by default,
/// it visits every one. `Start` sees the plan and the place of the canvas's root before anything is visited, and
/// `Walking` each node that is visited, with the place that it passes on to its children, before them. A walker that
/// can hand a part on as it was instead says so in `HandsOn`, which sees the node, what `Walking` returned for its
/// parent and its object; else the walk calls `Entered` before visiting it and `Left` with what that returned after.
struct EveryPart {
    struct Mark {};
    void Start(const WalkPlan&, const ElementPlace& /*root*/) {}
    bool Walking(uint32_t /*node*/, const ElementPlace& /*place*/) { return false; }
    bool HandsOn(uint32_t /*node*/, bool /*parentAsBefore*/, const SceneObject&) { return false; }
    Mark Entered() { return {}; }
    void Left(uint32_t /*node*/, Mark) {}
};

/// Visits the elements below a canvas, from its plan. The enabled elements of the objects on the way down wait in a
/// list shared by the whole walk. `Visit` is called with each of them as a `WalkPlan::Element` and its place.
template <class Visit, class Parts = EveryPart> class Walker {
public:
    Walker(const WalkPlan& plan, Visit visit, FadedParts faded, Parts parts = {})
        : _plan(plan),
          _visit(visit),
          _parts(parts),
          _skipsFaded(faded == FadedParts::Skip),
          _elements(std::move(Spare())) {
        _elements.clear();
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    ~Walker() { Spare() = std::move(_elements); }

    /// `top` is the object of the outermost canvas at or above the plan's root.
    void WalkFrom(const SceneObject& top) {
        const WalkPlan::Node& root = _plan.nodes.front();
        const ElementPlace place = PlaceOf(*root.object, &top);
        _parts.Start(_plan, place);
        ListEnabled(root);
        if (!IsSkipped(place)) Walk(0, place, 0);
    }

private:
    bool IsSkipped(const ElementPlace& place) const { return _skipsFaded && place.inherited.alpha <= 0; }

    /// Kept between walks, so that walking allocates nothing.
    static std::vector<const WalkPlan::Element*>& Spare() {
        static std::vector<const WalkPlan::Element*> spare;
        return spare;
    }

    /// Lists the node's enabled elements after those already listed.
    void ListEnabled(const WalkPlan::Node& node) {
        for (uint32_t index = node.firstElement; index < node.endElement; ++index) {
            const WalkPlan::Element& element = _plan.elements[index];
            if (element.element->Enabled()) _elements.push_back(&element);
        }
    }

    /// The node's own elements are those listed from `first` on.
    void Walk(uint32_t at, const ElementPlace& place, size_t first) {
        for (size_t index = first; index < _elements.size(); ++index) _visit(*_elements[index], place);
        const size_t childFirst = _elements.size();
        const WalkPlan::Node& node = _plan.nodes[at];
        const auto walking = _parts.Walking(at, place);
        for (uint32_t child = at + 1; child < node.end; child = _plan.nodes[child].end) {
            const WalkPlan::Node& childNode = _plan.nodes[child];
            // A part handed on was active when it was last painted, and showing or hiding it marks it since.
            if (_parts.HandsOn(child, walking, *childNode.object) || !childNode.object->ActiveSelf()) continue;
            const auto mark = _parts.Entered();
            ListEnabled(childNode);
            const auto forEachElement = [&](auto action) {
                for (size_t index = childFirst; index < _elements.size(); ++index) action(*_elements[index]->element);
            };
            const ElementPlace childPlace = Descend(place, *childNode.object, false, childNode.rect, forEachElement);
            if (!IsSkipped(childPlace)) Walk(child, childPlace, childFirst);
            _elements.resize(childFirst);
            _parts.Left(child, mark);
        }
    }

    const WalkPlan& _plan;
    Visit _visit;
    Parts _parts;
    const bool _skipsFaded;
    std::vector<const WalkPlan::Element*> _elements;
};

/// Walks the canvas from its plan, calling `visit` with each enabled `WalkPlan::Element` and its place, without a
/// `std::function` between them; `parts` (copied: give a reference type to keep one) is started with the plan and the
/// root's place and then decides about each part. The plan is made again first if its tree has changed since. Should
/// the tree change while the plan is being walked, a walk from within that one plans for itself, leaving the outer
/// walk's plan as it is, and visits every part.
template <class Visit, class Parts = EveryPart>
void WalkPlanned(const Canvas& canvas, Visit visit, FadedParts faded, Parts parts = {}) {
    WalkPlan& plan = canvas.Plan();
    const SceneObject& root = canvas.GetObject();
    const SceneObject& top = canvas.Root().GetObject();
    const bool stale = !plan.made || plan.treeVersion != root.TreeVersion();
    if (stale && plan.walks > 0) {
        WalkPlan own;
        MakeWalkPlan(own, root);
        Walker<Visit>(own, visit, faded).WalkFrom(top);
        return;
    }
    if (stale) MakeWalkPlan(plan, root);
    ++plan.walks;
    const ScopeExit done{[&plan] { --plan.walks; }};
    Walker<Visit, Parts>(plan, visit, faded, parts).WalkFrom(top);
}

} // namespace Engine::CanvasWalking
