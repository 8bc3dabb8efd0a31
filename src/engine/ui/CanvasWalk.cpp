#include "engine/ui/CanvasWalk.h"

#include "base/Log.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace Engine {

using Visitor = std::function<void(UiElement&, const ElementPlace&)>;

namespace CanvasWalking {

ElementPlace PlaceOf(const SceneObject& object, const SceneObject* root) {
    const bool isRoot = &object == root || !object.Parent();
    return Descend(isRoot ? ElementPlace{} : PlaceOf(*object.Parent(), root), object, isRoot, LayoutRect::On(object),
                   [&](auto action) { ForEachEnabled<UiElement>(object, action); });
}

} // namespace CanvasWalking

namespace {

using namespace CanvasWalking;

ElementPlace PlaceOf(const SceneObject& object) {
    const Canvas* root = Canvas::RootOf(object);
    return CanvasWalking::PlaceOf(object, root ? &root->GetObject() : nullptr);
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
        ++_plan.makes;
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

} // namespace

void CanvasWalking::MakeWalkPlan(WalkPlan& plan, const SceneObject& root) {
    Planner(plan).Make(root);
}

void Guarded(const SceneObject& object, const std::function<void()>& action) {
    const Ref<const SceneObject> alive = object;
    try {
        action();
    } catch (...) {
        Log::Fault(alive ? alive->Path() : "a destroyed interface object");
    }
}

void WalkCanvas(const Canvas& canvas, const Visitor& visit, FadedParts faded) {
    WalkPlanned(
        canvas, [&](const WalkPlan::Element& element, const ElementPlace& place) { visit(*element.element, place); },
        faded);
}

Inherited InheritedAt(const SceneObject& object) {
    return PlaceOf(object).inherited;
}

} // namespace Engine
