#include "hud/KeptBounds.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "hud/ScreenMarkerLayer.h"

#include <cstring>

using namespace Engine;

namespace {

template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

std::optional<Rect> KeptBounds::Shown(size_t slot, const SceneObject& part) {
    if (!ScreenMarkerLayer::IsShown(part)) return std::nullopt;
    if (slot >= _entries.size()) _entries.resize(slot + 1);
    Entry& entry = _entries[slot];
    if (entry.part.Get() != &part) entry = {.part = Ref<const SceneObject>(part)};
    return Drawn(entry, part);
}

std::optional<Rect> KeptBounds::Drawn(Entry& entry, const SceneObject& part) {
    // The box is asked for first, as a measure does: it catches up with a change of the parent's box or place.
    const LayoutRect* rect = LayoutRect::On(part);
    const Canvas* canvas = rect ? entry.canvas.Of(part) : nullptr;
    if (!rect || (canvas && canvas->GetCamera())) {
        entry.period = 0;
        return ScreenMarkerLayer::DrawnBounds(part);
    }
    const Rect box = rect->Box();
    const Matrix4& world = part.LocalToWorld();
    if (entry.period != 0 && part.LookMark() < entry.period && SameBits(box, entry.box) && SameBits(world, entry.world))
        return entry.drawn;
    // What changes while it is measured, or after, is marked in this period or a later one.
    if (_period == 0) _period = SceneObject::BeginLookPeriod();
    entry.period = _period;
    entry.box = box;
    entry.world = world;
    entry.drawn = ScreenMarkerLayer::DrawnBounds(part);
    return entry.drawn;
}
