#include "hud/ScreenMarkerLayer.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "presentation/shell/UiKit.h"
#include "presentation/shell/WorldToScreenHudItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

using namespace Engine;

DESCRIBE(ScreenMarkerLayer, FIELDS(_keepClear, _avoid, _gap))

namespace {

/// Pixels that two settled boxes may share, for the rounding of their edges.
constexpr float Slack = 0.5f;

Rect Union(const std::optional<Rect>& a, const Rect& b) {
    return a ? Rect::FromMinMax(Vector2::Min(a->Min(), b.Min()), Vector2::Max(a->Max(), b.Max())) : b;
}

Rect Grown(const Rect& rect, float by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

Rect Raised(const Rect& rect, float by) {
    return {rect.x, rect.y + by, rect.width, rect.height};
}

/// An object met on the way down a tree, with its rectangle, if any, whose box is worked out at most once: from the
/// parent's box when the parent has a rectangle, so that the boxes below the first cost a step each instead of a walk
/// from the canvas down.
struct Measured {
    const LayoutRect* rect;
    const Measured* parent;
    mutable std::optional<Rect> box;

    const Rect& Box() const {
        if (!box) box = parent && parent->rect ? rect->BoxWithin(parent->Box()) : rect->Box();
        return *box;
    }
};

/// What a label covers: its box, narrowed to the width of its text.
Rect TextBounds(const Label& label, const LayoutRect& rect, const Rect& own) {
    const Rect box = rect.ScreenBoundsOf(own);
    const float units = own.width;
    const float text = std::min(label.PreferredWidth(), units);
    if (units <= 0 || text >= units) return box;
    const float width = box.width * text / units;
    const Alignment align = label.Align();
    const float spare = box.width - width;
    const float left = align == Alignment::Left || align == Alignment::TopLeft || align == Alignment::BottomLeft ? 0
                       : align == Alignment::Right || align == Alignment::TopRight || align == Alignment::BottomRight
                           ? spare
                           : spare / 2;
    return {box.x + left, box.y, width, box.height};
}

template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// With `kept`, what was measured of the object before, which it uses while it holds and brings up to date; a new
/// measure begins `period` if it has not been begun yet in this pass.
std::optional<Rect> DrawnWithin(const SceneObject& object, const Measured* parent, KeptBounds::Node* kept = nullptr,
                                uint32_t* period = nullptr) {
    // One look at the components finds the first of each kind, as a search for each would. Labels and pictures are
    // graphics, and a rectangle is none.
    const LayoutRect* rect = nullptr;
    const Label* label = nullptr;
    const Image* image = nullptr;
    const Graphic* graphic = nullptr;
    for (const Component* component : object.ComponentList()) {
        if (!rect && (rect = CachedCast<const LayoutRect>(component))) continue;
        const Graphic* drawn = CachedCast<const Graphic>(component);
        if (!drawn) continue;
        if (!graphic) graphic = drawn;
        if (!label) label = CachedCast<const Label>(component);
        if (!image) image = CachedCast<const Image>(component);
    }
    const Measured here{rect, parent};
    if (kept) {
        if (kept->object.Get() != &object) *kept = {.object = Ref<const SceneObject>(object)};
        if (!rect) {
            // Without a rectangle it keeps nothing of its own, only its children's.
            kept->period = 0;
        } else {
            // The box first, as a measure takes it: it catches up with a change of the parent's box or place.
            const Rect& box = here.Box();
            const Matrix4& world = object.LocalToWorld();
            if (kept->period != 0 && object.LookMark() < kept->period && SameBits(box, kept->box) &&
                SameBits(world, kept->world))
                return kept->drawn;
            // What changes while it is measured, or after, is marked in this period or a later one.
            if (*period == 0) *period = SceneObject::BeginLookPeriod();
            kept->period = *period;
            kept->box = box;
            kept->world = world;
        }
    }
    const auto keep = [kept](std::optional<Rect> drawn) {
        if (kept) kept->drawn = drawn;
        return drawn;
    };
    if (rect) {
        if (label && !label->Text().empty()) return keep(TextBounds(*label, *rect, here.Box()));
        // A label without text draws nothing; a picture behind it still does.
        const Graphic* picture = label ? image : graphic;
        if (picture && picture->Enabled()) return keep(rect->ScreenBoundsOf(here.Box()));
    }
    const std::vector<SceneObject*>& children = object.ChildList();
    if (kept) kept->children.resize(children.size());
    std::optional<Rect> bounds;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->ActiveSelf())
            if (const std::optional<Rect> drawn =
                    DrawnWithin(*children[i], &here, kept ? &kept->children[i] : nullptr, period))
                bounds = Union(bounds, *drawn);
    return keep(bounds);
}

/// The first of `obstacles` that `rect` comes within `gap` of.
/// Past the screen's edges: a marker that would reach there is not drawn, as one over a fixed bar is not, rather than
/// shown cut in half.
std::array<Rect, 4> PastTheEdges() {
    // Beyond any place on the screen's plane: a target nearly beside the eye puts its marker millions of pixels out.
    constexpr float Far = std::numeric_limits<float>::max() / 8;
    const auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    return {Rect{-Far, -Far, Far, height + 2 * Far}, Rect{width, -Far, Far, height + 2 * Far},
            Rect{-Far, -Far, width + 2 * Far, Far}, Rect{-Far, height, width + 2 * Far, Far}};
}

const Rect* Blocking(const Rect& rect, std::span<const Rect> obstacles, float gap) {
    const Rect grown = Grown(rect, gap);
    for (const Rect& obstacle : obstacles)
        if (grown.Overlaps(obstacle)) return &obstacle;
    return nullptr;
}

} // namespace

std::optional<Rect> ScreenMarkerLayer::DrawnBounds(const SceneObject& object) {
    return DrawnWithin(object, nullptr);
}

bool ScreenMarkerLayer::IsShown(const SceneObject& object) {
    const auto fadedOut = [](const SceneObject& part) {
        for (const Component* component : part.ComponentList())
            if (const auto* group = CachedCast<const AlphaGroup>(component)) return group->Alpha() <= 0;
        return false;
    };
    if (!object.ActiveInHierarchy() || fadedOut(object)) return false;
    for (const SceneObject* holder = object.Parent().Get(); holder; holder = holder->Parent().Get())
        if (fadedOut(*holder)) return false;
    return true;
}

std::optional<Rect> ScreenMarkerLayer::ShownBounds(const SceneObject& object) {
    return IsShown(object) ? DrawnBounds(object) : std::nullopt;
}

std::optional<Rect> KeptBounds::Shown(size_t slot, const SceneObject& part) {
    if (!ScreenMarkerLayer::IsShown(part)) return std::nullopt;
    if (slot >= _entries.size()) _entries.resize(slot + 1);
    Entry& entry = _entries[slot];
    // Seen through a camera, a part moves on the screen with it.
    const Canvas* canvas = entry.canvas.Of(part);
    if (canvas && canvas->GetCamera()) return ScreenMarkerLayer::DrawnBounds(part);
    return DrawnWithin(part, nullptr, &entry.node, &_period);
}

void ScreenMarkerLayer::Settle(std::span<MarkerPlacement> markers, std::span<const Rect> keepClear,
                               std::span<const Rect> avoid, float gap) {
    std::vector<size_t> order(markers.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::ranges::stable_sort(order, {}, [&](size_t i) { return markers[i].depth; });

    std::vector<Rect> taken(avoid.begin(), avoid.end());
    for (const size_t i : order) {
        MarkerPlacement& marker = markers[i];
        marker.lift = 0;
        // Once it has moved it keeps going the same way, so that it cannot swing between two obstacles.
        float direction = 0;
        for (size_t step = 0; step <= taken.size(); ++step) {
            const Rect here = Raised(marker.bounds, marker.lift);
            // Less the slack, so that a step that has just come clear of one by the gap is not stopped by it again.
            const Rect* obstacle = Blocking(here, taken, gap - Slack);
            if (!obstacle) break;
            if (direction == 0) direction = here.Center().y >= obstacle->Center().y ? 1.0f : -1.0f;
            marker.lift += direction > 0 ? obstacle->Max().y + gap - here.y : obstacle->y - gap - here.Max().y;
        }
        const Rect settled = Raised(marker.bounds, marker.lift);
        const bool placed = std::isfinite(settled.x) && std::isfinite(settled.y);
        marker.shown = placed && !Blocking(settled, keepClear, -Slack) && !Blocking(settled, taken, -Slack);
        if (marker.shown) taken.push_back(settled);
    }
}

void ScreenMarkerLayer::CollectAreas() {
    const auto collect = [](const std::vector<Ref<SceneObject>>& objects, KeptBounds& kept, std::vector<Rect>& areas) {
        areas.clear();
        kept.Begin();
        for (size_t slot = 0; slot < objects.size(); ++slot)
            if (const Ref<SceneObject>& object = objects[slot])
                if (const std::optional<Rect> shown = kept.Shown(slot, *object)) areas.push_back(*shown);
    };
    // Every frame, so that no marker covers a part in the frame it shows or moves in: what stayed as it was is not
    // measured again.
    collect(_keepClear, _keptKeepClear, _keepClearAreas);
    collect(_avoid, _keptAvoid, _avoidAreas);
}

void ScreenMarkerLayer::ListMarkers() {
    _listed.clear();
    for (const SceneObject* child : GetObject().ChildList())
        if (const Ref<WorldToScreenHudItem> marker = child->GetComponent<WorldToScreenHudItem>())
            _listed.push_back(marker);
    _listedVersion = GetObject().TreeVersion();
}

void ScreenMarkerLayer::OnLateFrame() {
    // What the frame has changed in the HUD is laid out first, so that a part just shown or added, such as a line that
    // the kill feed's column places, is measured where it is drawn.
    Canvas::LayOutIfRequested();
    Placing.Raise();
    // A child or component that comes, goes or moves grows the tree's version.
    if (GetObject().TreeVersion() != _listedVersion) ListMarkers();
    _markers.clear();
    _placements.clear();
    // Found once for all: the search reads every enabled camera.
    const Ref<Camera> camera = Camera::Main();
    for (const Ref<WorldToScreenHudItem>& marker : _listed) {
        if (!marker || !marker->Enabled() || !marker->GetObject().ActiveSelf() || !marker->Follow(camera.Get()))
            continue;
        const std::optional<Rect> drawn = DrawnBounds(*marker->Visual());
        if (!drawn) {
            marker->Settle(0, true);
            continue;
        }
        _markers.push_back(marker);
        _placements.push_back({.bounds = *drawn, .depth = marker->Depth()});
    }
    if (_markers.empty()) return;
    CollectAreas();
    const Canvas* canvas = Canvas::RootOf(GetObject());
    const float pixels = canvas ? canvas->ScaleFactor() : 1;
    std::vector<Rect> keepClear = _keepClearAreas;
    std::ranges::copy(PastTheEdges(), std::back_inserter(keepClear));
    Settle(_placements, keepClear, _avoidAreas, _gap * pixels);
    for (size_t i = 0; i < _markers.size(); ++i)
        _markers[i]->Settle(_placements[i].lift / pixels, _placements[i].shown);
}
