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

/// `ScreenMarkerLayer::ShownBounds` of the parts of a list, each kept from one pass to the next while what it draws
/// follows from the same things: nothing at or below it changed what it draws (its look mark), and its box and world
/// pose are those it was measured with, on a canvas that no camera sees. Whether it and its holders are shown and
/// faded in is read afresh each time.
class KeptBounds {
public:
    /// Starts a pass over the list.
    void Begin() { _period = 0; }
    /// The part at `slot` of the list.
    std::optional<Rect> Shown(size_t slot, const Engine::SceneObject& part);

private:
    struct Entry {
        Ref<const Engine::SceneObject> part;
        /// The look period begun before it was measured; nothing is kept while it is 0.
        uint32_t period = 0;
        Rect box;
        Matrix4 world;
        std::optional<Rect> drawn;
        Engine::CanvasRoot canvas;
    };

    std::optional<Rect> Drawn(Entry& entry, const Engine::SceneObject& part);

    std::vector<Entry> _entries;
    /// Begun at the first part of a pass that is measured again, and shared by the others that are.
    uint32_t _period = 0;
};
