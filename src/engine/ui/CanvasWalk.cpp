#include "engine/ui/CanvasWalk.h"

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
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

/// Lists what a walk reads of the tree below `root`, as it meets it. Each object's components are read once, for its
/// rectangle, its elements and whether it holds a canvas of its own, whose part is left out with all below it. The part
/// below an object whose tree version is what it was when the plan was last made is copied from that plan unread.
class Planner {
public:
    explicit Planner(WalkPlan& plan) : _plan(plan), _old(plan.spare) {}

    void Make(const SceneObject& root) {
        std::swap(_plan.nodes, _old.nodes);
        std::swap(_plan.elements, _old.elements);
        _plan.nodes.clear();
        _plan.elements.clear();
        const bool sameRoot = _plan.made && !_old.nodes.empty() && _old.nodes.front().handle == root.GetHandle();
        Add(root, sameRoot ? 0 : None);
        _plan.treeVersion = root.TreeVersion();
        _plan.made = true;
    }

private:
    static constexpr uint32_t None = UINT32_MAX;

    /// `was` is the object's node in the old plan, if it had one.
    void Add(const SceneObject& object, uint32_t was) {
        if (was != None && _old.nodes[was].treeVersion == object.TreeVersion()) return Copy(was);
        const auto index = static_cast<uint32_t>(_plan.nodes.size());
        WalkPlan::Node node{.object = &object,
                            .handle = object.GetHandle(),
                            .treeVersion = object.TreeVersion(),
                            .firstElement = static_cast<uint32_t>(_plan.elements.size())};
        for (Component* component : object.ComponentList()) {
            if (auto* rect = CachedCast<const LayoutRect>(component)) {
                if (!node.rect) node.rect = rect;
            } else if (UiElement* element = KindOf<UiElement>(*component)) {
                _plan.elements.push_back({element, KindOf<Graphic>(*element)});
            }
        }
        node.endElement = static_cast<uint32_t>(_plan.elements.size());
        _plan.nodes.push_back(node);
        // Children mostly keep their order, so each is looked for after the one found before it.
        uint32_t next = was == None ? None : was + 1;
        const uint32_t oldEnd = was == None ? 0 : _old.nodes[was].end;
        for (const SceneObject* child : object.ChildList()) {
            const uint32_t found = FindOld(*child, next, oldEnd);
            if (found != None) next = _old.nodes[found].end;
            const bool changed = found == None || _old.nodes[found].treeVersion != child->TreeVersion();
            if (!changed || !HoldsCanvas(*child)) Add(*child, found);
        }
        _plan.nodes[index].end = static_cast<uint32_t>(_plan.nodes.size());
    }

    uint32_t FindOld(const SceneObject& object, uint32_t from, uint32_t end) const {
        if (from == None) return None;
        const Handle handle = object.GetHandle();
        for (uint32_t at = from; at < end; at = _old.nodes[at].end)
            if (_old.nodes[at].handle == handle) return at;
        return None;
    }

    /// Copies the old plan's node and all below it.
    void Copy(uint32_t was) {
        const WalkPlan::Node& first = _old.nodes[was];
        const WalkPlan::Node& last = _old.nodes[first.end - 1];
        // Unsigned sums wrap, so a shift toward the front is added as well as one toward the back.
        const uint32_t nodeShift = static_cast<uint32_t>(_plan.nodes.size()) - was;
        const uint32_t elementShift = static_cast<uint32_t>(_plan.elements.size()) - first.firstElement;
        for (uint32_t at = was; at < first.end; ++at) {
            WalkPlan::Node node = _old.nodes[at];
            node.firstElement += elementShift;
            node.endElement += elementShift;
            node.end += nodeShift;
            _plan.nodes.push_back(node);
        }
        _plan.elements.insert(_plan.elements.end(), _old.elements.begin() + first.firstElement,
                              _old.elements.begin() + last.endElement);
    }

    static bool HoldsCanvas(const SceneObject& object) {
        for (Component* component : object.ComponentList())
            if (CachedCast<const Canvas>(component)) return true;
        return false;
    }

    WalkPlan& _plan;
    WalkPlan::Lists& _old;
};

/// Visits the elements below a canvas, from its plan. The enabled elements of the objects on the way down wait in a
/// list shared by the whole walk. `Visit` is called with each of them as a `WalkPlan::Element` and its place.
template <class Visit> class Walker {
public:
    Walker(const WalkPlan& plan, Visit visit, FadedParts faded)
        : _plan(plan), _visit(visit), _skipsFaded(faded == FadedParts::Skip), _elements(std::move(Spare())) {
        _elements.clear();
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    ~Walker() { Spare() = std::move(_elements); }

    /// `top` is the object of the outermost canvas at or above the plan's root.
    void WalkFrom(const SceneObject& top) {
        const WalkPlan::Node& root = _plan.nodes.front();
        ListEnabled(root);
        const ElementPlace place = PlaceOf(*root.object, &top);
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
        for (uint32_t child = at + 1; child < node.end; child = _plan.nodes[child].end) {
            const WalkPlan::Node& childNode = _plan.nodes[child];
            if (!childNode.object->ActiveSelf()) continue;
            ListEnabled(childNode);
            const auto forEachElement = [&](auto action) {
                for (size_t index = childFirst; index < _elements.size(); ++index) action(*_elements[index]->element);
            };
            const ElementPlace childPlace = Descend(place, *childNode.object, false, childNode.rect, forEachElement);
            if (!IsSkipped(childPlace)) Walk(child, childPlace, childFirst);
            _elements.resize(childFirst);
        }
    }

    const WalkPlan& _plan;
    Visit _visit;
    const bool _skipsFaded;
    std::vector<const WalkPlan::Element*> _elements;
};

/// Walks the canvas from its plan, made again first if its tree has changed since. Should the tree change while the
/// plan is being walked, a walk from within that one plans for itself, leaving the outer walk's plan as it is.
template <class Visit> void WalkWith(const Canvas& canvas, Visit visit, FadedParts faded) {
    WalkPlan& plan = canvas.Plan();
    const SceneObject& root = canvas.GetObject();
    const SceneObject& top = canvas.Root().GetObject();
    const bool stale = !plan.made || plan.treeVersion != root.TreeVersion();
    if (stale && plan.walks > 0) {
        WalkPlan own;
        Planner(own).Make(root);
        Walker<Visit>(own, visit, faded).WalkFrom(top);
        return;
    }
    if (stale) Planner(plan).Make(root);
    ++plan.walks;
    const ScopeExit done{[&plan] { --plan.walks; }};
    Walker<Visit>(plan, visit, faded).WalkFrom(top);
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

void WalkCanvas(const Canvas& canvas, const Visitor& visit, FadedParts faded) {
    WalkWith(
        canvas, [&](const WalkPlan::Element& element, const ElementPlace& place) { visit(*element.element, place); },
        faded);
}

void WalkGraphics(const Canvas& canvas, const std::function<void(Graphic&, const ElementPlace&)>& visit) {
    WalkWith(
        canvas,
        [&](const WalkPlan::Element& element, const ElementPlace& place) {
            if (element.graphic) visit(*element.graphic, place);
        },
        FadedParts::Skip);
}

Inherited InheritedAt(const SceneObject& object) {
    return PlaceOf(object).inherited;
}

} // namespace Engine
