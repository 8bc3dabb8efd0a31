#pragma once
#include "base/Ref.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Shapes.h"
#include "engine/ui/CanvasRoot.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class SceneObject;
}

/// `ScreenMarkerLayer::ShownBounds` of the parts of a list, kept from one pass to the next. What an object with a
/// rectangle draws, on a canvas that no camera sees, follows from its box, its world pose and what lies at and below
/// it, which marks it when it changes (its look mark): while those stay, its measure stays, and one of a holder whose
/// measure must be taken again is made of its children's, each kept the same way. Whether a part and its holders are
/// shown and faded in is read afresh each time. Measured with the layer, in its source.
class KeptBounds {
public:
    /// What was measured of an object, and of its children in their order.
    struct Node {
        Ref<const Engine::SceneObject> object;
        /// The look period begun before it was measured; nothing is kept while it is 0.
        uint32_t period = 0;
        Rect box;
        Matrix4 world;
        std::optional<Rect> drawn;
        std::vector<Node> children;
    };

    /// Starts a pass over the list.
    void Begin() { _period = 0; }
    /// The part at `slot` of the list.
    std::optional<Rect> Shown(size_t slot, const Engine::SceneObject& part);

private:
    struct Entry {
        Node node;
        Engine::CanvasRoot canvas;
    };

    std::vector<Entry> _entries;
    /// Begun at the first object of a pass that is measured again, and shared by the others that are.
    uint32_t _period = 0;
};
