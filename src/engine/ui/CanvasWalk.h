#pragma once
#include "base/CachedCast.h"
#include "base/TypeInfo.h"
#include "engine/ui/UiElement.h"

#include <functional>

namespace Engine {

class Canvas;
class Graphic;

/// What a walk of a canvas reads of its tree, in the order that it meets it: each object below the canvas that is not
/// a nested canvas's, with its rectangle and its elements. It is made again when the canvas's tree version has grown,
/// which any object or component coming, going or moving below it does; whether each object is active and each
/// element enabled, and every pose, is read as the walk goes.
struct WalkPlan {
    struct Element {
        UiElement* element = nullptr;
        /// The same element, if it is a graphic.
        Graphic* graphic = nullptr;
    };
    struct Node {
        const SceneObject* object = nullptr;
        const LayoutRect* rect = nullptr;
        /// Tells the object apart from one made later at the same address.
        Handle handle;
        /// The object's when the node was made.
        uint32_t treeVersion = 0;
        uint32_t firstElement = 0, endElement = 0;
        /// Past the last node below this one.
        uint32_t end = 0;
    };
    struct Lists {
        std::vector<Node> nodes;
        std::vector<Element> elements;
    };

    std::vector<Node> nodes;
    std::vector<Element> elements;
    /// The lists of the plan before, which making the next one reads, and whose room it then keeps.
    Lists spare;
    uint32_t treeVersion = 0;
    /// Counts the plans made, so that what is kept for each node knows when the nodes changed.
    uint32_t makes = 0;
    bool made = false;
    /// Walks under way from it.
    int walks = 0;
};

/// The component as a `T`, or null. The type's table answers without a cast through the class hierarchy; a type
/// without a table of its own is cast.
template <class T> T* KindOf(Component& component) {
    const TypeInfo& type = component.Type();
    if (!type.base) return dynamic_cast<T*>(&component);
    static const TypeInfo& wanted = RecordType<T>();
    return type.IsA(wanted) ? static_cast<T*>(&component) : nullptr;
}

/// Calls `action` for each enabled component of that kind on the object. The action runs no game code.
template <class T, class Action> void ForEachEnabled(const SceneObject& object, Action action) {
    for (Component* component : object.ComponentList()) {
        T* typed = CachedCast<T>(component);
        if (typed && component->Enabled()) action(*typed);
    }
}

/// Runs something that may call into the game, so that a fault in it does not keep the rest from running.
void Guarded(const SceneObject& object, const std::function<void()>& action);

/// Where an element lies in its root canvas, and what it inherits there.
struct ElementPlace {
    Matrix4 toCanvas;
    Rect box;
    /// The upright rectangle around `box`, in the canvas's space.
    Rect bounds;
    Inherited inherited;
    /// Whether `box` is the object's own rectangle's, rather than the one it inherited from above.
    bool ownBox = false;

    bool operator==(const ElementPlace&) const = default;
};

/// Whether a walk goes on below an object whose alpha has come to nothing, which nothing below it can raise.
enum class FadedParts { Visit, Skip };

/// Visits a canvas's enabled elements from back to front, leaving out the canvases nested in it.
/// The visitor must not change the tree.
void WalkCanvas(const Canvas& canvas, const std::function<void(UiElement&, const ElementPlace&)>& visit,
                FadedParts faded = FadedParts::Visit);

/// What the elements on and above an object pass on to it.
Inherited InheritedAt(const SceneObject& object);

} // namespace Engine
