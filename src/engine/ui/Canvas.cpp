#include "engine/ui/Canvas.h"

#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/FlatDrawing.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PaintedBatches.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/paint/Atlas.h"

#include <algorithm>
#include <iterator>

namespace Engine {
namespace {

std::vector<Ref<Canvas>> enabledCanvases;
uint64_t layoutCount = 0;
/// Past this many changes before a layout, as when a screen opens, the whole canvas is laid out: that costs less
/// than sorting out what each of them can move.
constexpr size_t MostChangesApart = 32;

/// The layout roots of the changed objects, leaving out each that lies within another.
std::vector<LayoutRect*> PartsToLayOut(const std::vector<Ref<const SceneObject>>& changed, LayoutRect& whole) {
    std::vector<LayoutRect*> roots;
    for (const Ref<const SceneObject>& object : changed) {
        LayoutRect* root = object ? LayoutRect::LayoutRootOf(*object) : nullptr;
        if (root == &whole) return {&whole};
        if (root && std::ranges::find(roots, root) == roots.end()) roots.push_back(root);
    }
    const auto isRoot = [&](const SceneObject* object) {
        return std::ranges::any_of(roots, [&](const LayoutRect* root) { return &root->GetObject() == object; });
    };
    std::vector<LayoutRect*> outermost;
    for (LayoutRect* root : roots) {
        Ref<SceneObject> above = root->GetObject().Parent();
        while (above && !isRoot(above.Get())) above = above->Parent();
        if (!above) outermost.push_back(root);
    }
    return outermost;
}

/// The screen's areas in which layouts may have moved, shown or hidden something that stops the pointer since it was
/// last looked under; unset for the whole screen.
std::optional<std::vector<Rect>> laidOutAreas = std::vector<Rect>{};
/// Past this many the whole screen counts.
constexpr size_t MostLaidOutAreas = 64;

void AddLaidOutArea(const Rect& area) {
    if (area.width <= 0 && area.height <= 0) return;
    if (laidOutAreas && laidOutAreas->size() < MostLaidOutAreas)
        laidOutAreas->push_back(area);
    else
        laidOutAreas.reset();
}

/// Around every rectangle of a part of the canvas that stops the pointer, as they lie now: nothing else changes what
/// the pointer is over.
Rect PointerAreaOf(const Canvas& canvas, const std::vector<Ref<LayoutRect>>& rects) {
    Vector2 min{Math::Infinity, Math::Infinity};
    Vector2 max = -min;
    for (const Ref<LayoutRect>& rect : rects) {
        bool stops = false;
        ForEachEnabled<UiElement>(rect->GetObject(),
                                  [&](const UiElement& element) { stops |= element.StopsPointer(); });
        if (!stops) continue;
        for (const Vector3 corner : rect->WorldCorners()) {
            const Vector2 point = canvas.WorldToScreen(corner);
            min = Vector2::Min(min, point);
            max = Vector2::Max(max, point);
        }
    }
    return min.x <= max.x ? Rect::FromMinMax(min, max) : Rect{};
}

/// Has everything in those parts that hears of a layout hear of it. They may change the tree, so they are listed first.
void AnnounceLayout(const std::vector<Ref<LayoutRect>>& rects) {
    for (const Ref<LayoutRect> rect : rects) {
        if (rect && rect->GetObject().ActiveInHierarchy() && rect->Resized.HasHandlers())
            Guarded(rect->GetObject(), [&] { rect->AnnounceSize(); });
    }
}

} // namespace

/// Lays out the root canvases whose part changed, or all of them when something outside any canvas asked.
void Canvas::LayOutIfRequested() {
    const bool everything = LayoutRect::TakeLayoutRequest();
    for (const Ref<Canvas> canvas : std::vector(enabledCanvases)) {
        if (canvas && canvas->IsRoot() && canvas->LayOut(everything)) ++layoutCount;
    }
}

bool Canvas::LayOut(bool whole) {
    whole = std::exchange(_wholeLayoutDue, false) || whole;
    const std::vector<Ref<const SceneObject>> changed = std::exchange(_changed, {});
    if (!whole && changed.empty()) return false;
    LayoutRect& all = GetRect();
    const std::vector<LayoutRect*> parts = whole ? std::vector{&all} : PartsToLayOut(changed, all);
    // Each part is measured where it lay and where it comes to lie, with what it hides; one that is hidden itself needs
    // no place until it shows.
    std::vector<std::vector<Ref<LayoutRect>>> rects;
    std::vector<Rect> before;
    for (const LayoutRect* part : parts) {
        rects.push_back(part->GetObject().GetComponentsInChildren<LayoutRect>(Inactive::Include));
        before.push_back(PointerAreaOf(*this, rects.back()));
    }
    Guarded(GetObject(), [&] {
        for (LayoutRect* part : parts)
            if (part->GetObject().ActiveInHierarchy()) part->LayOutNow();
    });
    for (size_t index = 0; index < rects.size(); ++index) {
        AddLaidOutArea(before[index]);
        AddLaidOutArea(PointerAreaOf(*this, rects[index]));
    }
    for (const std::vector<Ref<LayoutRect>>& part : rects) AnnounceLayout(part);
    return true;
}

bool Canvas::TakeLaidOutAt(Vector2 screenPoint) {
    const std::optional<std::vector<Rect>> areas = std::exchange(laidOutAreas, std::vector<Rect>{});
    return !areas || std::ranges::any_of(*areas, [&](const Rect& area) { return area.Contains(screenPoint); });
}

void Canvas::RequestLayout(const SceneObject& changed) {
    Canvas& root = Root();
    if (root._wholeLayoutDue || (!root._changed.empty() && root._changed.back() == &changed)) return;
    if (root._changed.size() < MostChangesApart) {
        root._changed.emplace_back(&changed);
    } else {
        root._wholeLayoutDue = true;
        root._changed.clear();
    }
}

namespace {

void LayOutCanvases() {
    // A layout is only ever seen: a program that never draws runs no layouts.
    for (const Ref<Canvas> canvas : enabledCanvases) canvas->FitToScreen();
    Canvas::LayOutIfRequested();
    RecyclingList::RefreshAll();
    Canvas::LayOutIfRequested();
}

} // namespace

ENGINE_SYSTEM(Layout, LayOutCanvases)
static const bool paintsBeforeDrawing = Rendering::BeforeDrawing(Canvas::PaintAll);

DESCRIBE(Canvas, FIELDS(_mode, _order, _distance, _referenceSize), OPTIONAL(_camera))

Canvas::Canvas() : _plan(std::make_unique<WalkPlan>()) {}
Canvas::~Canvas() = default;

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* above = &object; above; above = above->Parent().Get()) {
        if (const Ref<Canvas> canvas = above->GetComponent<Canvas>()) root = canvas.Get();
    }
    return root;
}

Canvas* CanvasRoot::Of(const SceneObject& object) const {
    const SceneObject* top = &object;
    while (const SceneObject* above = top->Parent().Get()) top = above;
    // The version of the outermost object grows with any change below it, a canvas added or removed, or this one moved.
    if (!_root || _top.Get() != top || top->TreeVersion() != _topVersion) {
        _root = Canvas::RootOf(object);
        _top = *top;
        _topVersion = top->TreeVersion();
    }
    return _root.Get();
}

Canvas& Canvas::Root() const {
    return *_root.Of(GetObject());
}

std::vector<Ref<Canvas>> Canvas::InOrder() {
    std::vector<Ref<Canvas>> canvases = enabledCanvases;
    std::erase_if(canvases, [](Ref<Canvas> canvas) { return !canvas->Root().Enabled(); });
    std::ranges::stable_sort(canvases, {}, [](Ref<Canvas> canvas) {
        return std::pair(canvas->Mode() == CanvasMode::Overlay, canvas->Order());
    });
    return canvases;
}

uint64_t Canvas::LayoutCount() {
    return layoutCount;
}

void Canvas::OnEnabled() {
    UiElement::OnEnabled();
    enabledCanvases.emplace_back(this);
    FitToScreen();
}

void Canvas::OnDisabled() {
    UiElement::OnDisabled();
    std::erase(enabledCanvases, this);
    _drawing.reset();
    _painted.reset();
}

CanvasMode Canvas::Mode() const {
    return Root().OwnMode();
}

CanvasMode Canvas::OwnMode() const {
    return _mode == CanvasMode::Camera && !_camera ? CanvasMode::Overlay : _mode;
}

void Canvas::SetMode(CanvasMode mode) {
    _mode = mode;
    FitToScreen();
}

Camera* Canvas::GetCamera() const {
    return Root().OwnCamera();
}

Camera* Canvas::OwnCamera() const {
    if (OwnMode() == CanvasMode::Overlay) return nullptr;
    return (_camera ? _camera : Camera::Main()).Get();
}

void Canvas::SetCamera(Ref<Camera> camera) {
    _camera = camera;
    FitToScreen();
}

Vector2 Canvas::ViewSize() const {
    return Root().OwnViewSize();
}

Vector2 Canvas::OwnViewSize() const {
    const PixelRect pixels =
        OwnMode() == CanvasMode::Camera ? OwnCamera()->Pixels() : PixelRect{0, 0, Screen::Width(), Screen::Height()};
    return {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
}

float Canvas::ScaleFactor() const {
    return Root().OwnScaleFactor();
}

float Canvas::OwnScaleFactor() const {
    if (OwnMode() == CanvasMode::World) return 1;
    const Vector2 view = OwnViewSize();
    return std::min(view.x / _referenceSize.x, view.y / _referenceSize.y);
}

void Canvas::FitToScreen() {
    if (!IsRoot() || Mode() == CanvasMode::World) return;
    const Vector2 size = ViewSize() / ScaleFactor();
    if (GetRect().Size() != size) GetRect().SetSize(size);

    Vector3 position = Vector3::From(ViewSize() / 2);
    Quaternion rotation;
    float scale = ScaleFactor();
    if (const Camera* camera = GetCamera()) {
        position = camera->GetObject().Position() + camera->GetObject().Forward() * _distance;
        rotation = camera->GetObject().Rotation();
        const float halfHeight = camera->Orthographic()
                                     ? camera->OrthographicSize()
                                     : _distance * std::tan(camera->FieldOfView() / 2 * Math::DegreesToRadians);
        scale = 2 * halfHeight / size.y;
    }
    SceneObject& object = GetObject();
    const float parentScale = object.Parent() ? object.Parent()->WorldScale().y : 1;
    object.SetPose(position, rotation);
    object.SetLocalScale(Vector3::One * (scale / parentScale));
}

Vector2 Canvas::WorldToScreen(Vector3 point) const {
    const Camera* camera = GetCamera();
    return (camera ? camera->WorldToScreen(point) : point).Xy();
}

std::optional<Vector3> Canvas::ScreenToPlaneOf(const SceneObject& object, Vector2 screenPoint) const {
    if (Mode() == CanvasMode::Overlay) return Vector3::From(screenPoint, object.Position().z);
    const Camera* camera = GetCamera();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenToRay(screenPoint);
    const std::optional<float> distance = Plane::Through(object.Position(), object.Forward()).Intersect(ray);
    return distance ? std::optional(ray.PointAt(*distance)) : std::nullopt;
}

void Canvas::Paint() {
    if (!_drawing) {
        _drawing = std::make_unique<FlatDrawing>();
        _painted = std::make_unique<PaintedBatches>();
    }
    using Placement = FlatDrawing::Placement;
    const Canvas& root = Root();
    const CanvasMode mode = root.OwnMode();
    _drawing->placement = mode == CanvasMode::Overlay  ? Placement::Overlay
                          : mode == CanvasMode::Camera ? Placement::InCamera
                                                       : Placement::World;
    _drawing->camera = root.OwnCamera();
    _drawing->pose = root.GetObject().LocalToWorld();
    _drawing->order = _order;
    _drawing->layer = GetObject().Layer();
    _drawing->visible = root.Enabled();
    if (!_drawing->visible) return;
    const CanvasPainting painting{
        .root = root, .pixelsPerUnit = root.OwnScaleFactor(), .onScreen = mode != CanvasMode::World};
    PaintCanvas(*this, painting, *_drawing, *_painted);
}

int Canvas::DrawCalls() const {
    return _drawing ? _drawing->BatchCount() : 0;
}

void Canvas::PaintAll() {
    // Should the atlas fill up and start again on the way, what was painted before that is wrong: paint once more.
    for (int attempt = 0; attempt < 2 && !enabledCanvases.empty(); ++attempt) {
        const uint32_t generation = Atlas::Shared().Generation();
        for (const Ref<Canvas> canvas : enabledCanvases) Guarded(canvas->GetObject(), [&] { canvas->Paint(); });
        if (generation == Atlas::Shared().Generation()) break;
    }
    if (!enabledCanvases.empty()) Atlas::Shared().Upload();
}

} // namespace Engine
