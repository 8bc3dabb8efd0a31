#include "engine/ui/CanvasPainter.h"

#include "engine/input/Input.h"
#include "engine/render/FlatDrawing.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PaintedBatches.h"
#include "engine/ui/paint/Atlas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>

namespace Engine {
namespace {

/// A plain quad of this many square units is worth a draw call of its own, in which no texture is read.
constexpr float LargeArea = 200'000;
/// How far a shadow, a glow or an overflowing text may reach beyond its rectangle before it is culled with it.
constexpr float CullMargin = 128;
constexpr Color DisabledGrey{0.9f, 1, 1.22f};

/// A batch's triangles are gathered here and then traded for its own storage where they differ, so that a batch
/// painted as it was keeps its buffer on the device, and painting allocates only as batches grow. One canvas is
/// painted at a time, on the main thread.
MeshData& Fill() {
    static auto& fill = *new MeshData; // outlives the canvases destroyed at exit
    return fill;
}

/// A graphic's quads are copied here to be placed in their canvas; kept, so that placing allocates only as graphics
/// grow.
UiMesh& Placing() {
    static auto& placing = *new UiMesh; // outlives the canvases destroyed at exit
    return placing;
}

/// From a graphic's space to its canvas's.
struct FlatTransform {
    Vector2 right, up, origin;

    Vector2 operator()(Vector2 point) const { return right * point.x + up * point.y + origin; }
    bool IsUpright() const { return right.y == 0 && up.x == 0 && right.x > 0 && up.y > 0; }
};

Color Tinted(Color color, const Inherited& inherited) {
    if (inherited.grey) color = (DisabledGrey * color.Luminance()).WithAlpha(color.a);
    return (color * inherited.brightness).WithAlpha(color.a * inherited.alpha);
}

/// What the graphics of a canvas are painted for, and the number of that (`PaintedBatches::conditions`), new
/// whenever it differs from the canvas's painting before.
struct Conditions {
    float pixelsPerUnit;
    bool onScreen;
    Rect screen;
    uint32_t number;

    Conditions(const CanvasPainting& painting, PaintedBatches& filled)
        : pixelsPerUnit(painting.pixelsPerUnit),
          onScreen(painting.onScreen),
          screen(painting.root.GetRect().SettledBox()) {
        static uint32_t numbered = 0;
        const PaintedBatches::Conditions now{.pixelsPerUnit = pixelsPerUnit,
                                             .screen = screen,
                                             .onScreen = onScreen,
                                             .device = static_cast<uint8_t>(Input::DeviceInUse()),
                                             .atlasGeneration = Atlas::Shared().Generation()};
        if (filled.conditions == 0 || filled.last != now) {
            filled.last = now;
            filled.conditions = ++numbered;
        }
        number = filled.conditions;
    }
};

/// Whether a graphic's own texture and material are those that it was painted with. A part of the canvas in which
/// they changed is walked again.
bool LooksAsBefore(const PaintedLook& look, const Texture* atlas) {
    if (!look.ownLook) return true;
    Texture* const own = look.ownLook->OwnTexture();
    return (own ? own : atlas) == look.texture && look.ownLook->GetMaterial().Get() == look.material;
}

/// Whether nothing that the canvas's latest painting read has changed since it began, so that its batches, and the
/// parts and looks that the next painting hands on from, stand as they are.
bool Rests(const Canvas& canvas, const Canvas& top, const PaintedBatches& filled, uint32_t conditions) {
    const SceneObject& root = canvas.GetObject();
    const WalkPlan& plan = canvas.Plan();
    if (filled.painting == 0 || !filled.settled || filled.paintedConditions != conditions ||
        root.LookMark() >= filled.painting || !plan.made || plan.treeVersion != root.TreeVersion() ||
        plan.makes != filled.planMakes)
        return false;
    const Texture* const atlas = Atlas::Shared().GetTexture().Get();
    if (filled.ownLooks > 0 &&
        !std::ranges::all_of(filled.looks, [&](const PaintedLook& look) { return LooksAsBefore(look, atlas); }))
        return false;
    // What lies above a nested canvas moves and fades it without marking it.
    return &canvas == &top || CanvasWalking::PlaceOf(root, &top.GetObject()) == filled.place;
}

class Painter {
public:
    Painter(FlatDrawing& drawing, PaintedBatches& filled, const Conditions& conditions)
        : _drawing(drawing),
          _pixelsPerUnit(conditions.pixelsPerUnit),
          _onScreen(conditions.onScreen),
          _screen(conditions.screen),
          _filled(filled),
          _runs(filled.filling),
          _conditions(conditions.number),
          _looks(filled.looks),
          _lastLooks(filled.lastLooks),
          _parts(filled.parts),
          _places(filled.places),
          _lastPainting(std::exchange(filled.painting, 0)) {
        _runs.clear();
        Fill().Clear();
        std::swap(_looks, _lastLooks);
        _looks.clear();
    }

    // ---- The walk's parts: one in which nothing changed since the last painting hands on its runs unwalked. ----

    struct Mark {
        uint32_t first, unsettled, ownLooks;
    };

    /// Parts are kept for the nodes of the canvas's own plan; they can be handed on only from the painting just
    /// before, of the same plan, for the same conditions. A painting that walks a plan of its own keeps none.
    void Start(const WalkPlan& plan, const ElementPlace& root) {
        _painting = SceneObject::BeginLookPeriod();
        _filled.place = root;
        // Until it finishes: a painting cut short by a fault is not kept as it stands.
        _filled.settled = false;
        _handsOn = _lastPainting != 0 && _filled.planMakes == plan.makes && _filled.paintedConditions == _conditions &&
                   _parts.size() == plan.nodes.size();
        if (!_handsOn) {
            _parts.assign(plan.nodes.size(), PaintedPart{});
            _places.assign(plan.nodes.size(), PaintedPlace{});
        }
        _filled.planMakes = plan.makes;
        _filled.paintedConditions = _conditions;
        _filled.painting = _painting;
    }

    /// Whether the node passes on to its children the place that it passed on in the painting before. Its children
    /// were met then, if at all, below the same place, as a part is only ever met below a parent that is walked.
    bool Walking(uint32_t node, const ElementPlace& place) {
        PaintedPlace& held = _places[node];
        const bool same = held.painting == _lastPainting && _lastPainting != 0 && held.place == place;
        // Written in place: most objects that are walked again lie where they lay.
        if (!same) held.place = place;
        held.painting = _painting;
        return same;
    }

    bool HandsOn(uint32_t node, bool parentAsBefore, const SceneObject& object) {
        PaintedPart& part = _parts[node];
        if (!_handsOn || !parentAsBefore || part.painting != _lastPainting || object.LookMark() >= part.painting)
            return false;
        const std::span<const PaintedLook> looks = std::span(_lastLooks).subspan(part.first, part.end - part.first);
        if (part.ownLooks > 0 &&
            !std::ranges::all_of(looks, [&](const PaintedLook& look) { return LooksAsBefore(look, _atlas); }))
            return false;
        const auto first = static_cast<uint32_t>(_looks.size());
        for (const PaintedLook& look : looks) {
            UseBatch(look.texture, look.material);
            _runs.push_back(look.run);
            _looks.push_back(look);
        }
        part.painting = _painting;
        part.first = first;
        part.end = static_cast<uint32_t>(_looks.size());
        return true;
    }

    Mark Entered() const { return {static_cast<uint32_t>(_looks.size()), _unsettled, _ownLooks}; }

    void Left(uint32_t node, Mark mark) {
        PaintedPart& part = _parts[node];
        if (mark.unsettled != _unsettled) {
            part.painting = 0;
            return;
        }
        part.painting = _painting;
        part.first = mark.first;
        part.end = static_cast<uint32_t>(_looks.size());
        part.ownLooks = _ownLooks - mark.ownLooks;
    }

    void Add(Graphic& graphic, const ElementPlace& place) {
        const Inherited& inherited = place.inherited;
        if (inherited.alpha <= 0 || IsOutOfSight(place)) return;
        FlatTransform transform{place.toCanvas.columns[0].Xyz().Xy(), place.toCanvas.columns[1].Xyz().Xy(),
                                place.toCanvas.Translation().Xy()};
        Texture* const own = graphic.OwnTexture();
        Material* const material = graphic.GetMaterial().Get();
        PaintedGraphic& painted = graphic.Painted();
        PaintedGraphic::Given given{.ownTexture = own,
                                    .box = place.box,
                                    .right = transform.right,
                                    .up = transform.up,
                                    .origin = transform.origin,
                                    .zoomOffset = inherited.zoomOffset,
                                    .clip = inherited.clip.value_or(Rect{}),
                                    .alpha = inherited.alpha,
                                    .brightness = inherited.brightness,
                                    .zoom = inherited.zoom,
                                    .builds = graphic.Builds(),
                                    .conditions = _conditions,
                                    .clipped = inherited.clip.has_value(),
                                    .grey = inherited.grey,
                                    .ownMaterial = material != nullptr};
        if (!place.ownBox || painted.given != given || !graphic.ScaleRests()) {
            Paint(graphic, place, transform, own, material, painted);
            given.builds = graphic.Builds();
            painted.given = given;
            // A graphic that takes its box from above, or whose building asked for another, is painted the long
            // way next time.
            if (!place.ownBox || !graphic.IsBuilt()) painted.given.conditions = 0;
        }
        // Nor is its part handed on whole while it is to be painted the long way.
        if (painted.given.conditions == 0 || !graphic.ScaleRests()) ++_unsettled;
        Emit(painted, own ? own : _atlas, material, own || material ? &graphic : nullptr);
    }

    void Finish() {
        EndBatch();
        _drawing.SetBatchCount(_batchCount);
        _filled.runs.resize(_batchCount);
        _filled.settled = _unsettled == 0;
        _filled.ownLooks = _ownLooks;
    }

private:
    bool IsOutOfSight(const ElementPlace& place) const {
        const Vector2 margin = Vector2::One * CullMargin;
        const Rect reach = Rect::FromMinMax(place.bounds.Min() - margin, place.bounds.Max() + margin);
        return (_onScreen && !reach.Overlaps(_screen)) ||
               (place.inherited.clip && !reach.Overlaps(*place.inherited.clip));
    }

    Vector2 NearestPixel(Vector2 point) const {
        const Vector2 pixels = (point - _screen.Min()) * _pixelsPerUnit;
        return _screen.Min() + Vector2{std::round(pixels.x), std::round(pixels.y)} / _pixelsPerUnit;
    }

    void SnapToPixels(FlatTransform& transform, const Rect& box, bool edges) const {
        const Vector2 min = NearestPixel(transform(box.Min()));
        const Vector2 size = NearestPixel(transform(box.Max())) - min;
        if (!edges || size.x <= 0 || size.y <= 0) {
            transform.origin = NearestPixel(transform.origin);
            return;
        }
        transform = {{size.x / box.width, 0}, {0, size.y / box.height}, {}};
        transform.origin = min - transform(box.Min());
    }

    void Clip(const Rect& window) {
        _quads.Cut(window.Min(), Vector2::Right);
        _quads.Cut(window.Min(), Vector2::Up);
        _quads.Cut(window.Max(), Vector2::Left);
        _quads.Cut(window.Max(), Vector2::Down);
    }

    /// Builds the graphic's mesh if it must, snaps it to pixels, and places it again unless what it is placed from
    /// is as it was.
    void Paint(Graphic& graphic, const ElementPlace& place, FlatTransform transform, const Texture* own,
               const Material* material, PaintedGraphic& painted) {
        const Inherited& inherited = place.inherited;
        const float scale = std::max(transform.right.Length(), transform.up.Length());
        const UiMesh& mesh = place.ownBox ? graphic.MeshAt(place.box, own, _pixelsPerUnit, scale)
                                          : graphic.MeshAt(_pixelsPerUnit, scale);
        if (_onScreen && transform.IsUpright()) SnapToPixels(transform, place.box, graphic.SnapsEdges());
        const PaintedGraphic::Source source{.builds = graphic.Builds(),
                                            .right = transform.right,
                                            .up = transform.up,
                                            .origin = transform.origin,
                                            .alpha = inherited.alpha,
                                            .brightness = inherited.brightness,
                                            .zoom = inherited.zoom,
                                            .zoomOffset = inherited.zoomOffset,
                                            .grey = inherited.grey,
                                            .clip = inherited.clip,
                                            .ownLook = own || material};
        if (painted.source != source) {
            if (IsMoved(painted, source))
                Move(transform, inherited, source.ownLook, painted);
            else
                Place(mesh, transform, inherited, source.ownLook, painted);
            painted.source = source;
        }
    }

    /// Whether only the graphic's transform changed since it was placed, and every one of its quads showed then: its
    /// quads' colours and coordinates in the texture are then those it keeps, and only their corners move.
    static bool IsMoved(const PaintedGraphic& painted, const PaintedGraphic::Source& source) {
        // The mesh is the one placed then, as what it was placed from counts its builds.
        if (!painted.source || source.clip || painted.unplaced.size() != painted.quads.size()) return false;
        PaintedGraphic::Source moved = *painted.source;
        moved.right = source.right;
        moved.up = source.up;
        moved.origin = source.origin;
        return moved == source;
    }

    /// Places the kept quads' corners anew, as `Place` would, and divides them into runs again.
    static void Move(const FlatTransform& transform, const Inherited& inherited, bool ownLook,
                     PaintedGraphic& painted) {
        painted.stamp = NextStamp();
        painted.runs.clear();
        const Vector2 white = Atlas::Shared().WhiteUv();
        for (size_t first = 0; first < painted.quads.size(); first += UiMesh::QuadSize) {
            for (size_t corner = first; corner < first + UiMesh::QuadSize; ++corner) {
                painted.quads[corner].position =
                    Vector3::From(transform(painted.unplaced[corner]) * inherited.zoom + inherited.zoomOffset);
            }
            const Vector3 diagonal = painted.quads[first + 2].position - painted.quads[first].position;
            AddToRuns(painted, first / UiMesh::QuadSize,
                      IsPlain(ownLook, painted.quads[first].uv, white, diagonal.Xy()));
        }
    }

    /// Whether a quad is large and drawn without the texture, and so worth a draw call of its own.
    static bool IsPlain(bool ownLook, Vector2 uv, Vector2 white, Vector2 diagonal) {
        return !ownLook && uv == white && std::fabs(diagonal.x * diagonal.y) > LargeArea;
    }

    static void AddToRuns(PaintedGraphic& painted, size_t quad, bool plain) {
        if (painted.runs.empty() || painted.runs.back().plain != plain)
            painted.runs.push_back({.first = static_cast<uint32_t>(quad), .plain = plain});
        ++painted.runs.back().count;
    }

    /// Tells each placing of a graphic apart from every other placing of any graphic.
    static uint64_t NextStamp() {
        static uint64_t placements = 0;
        return ++placements;
    }

    /// Moves and tints the graphic's quads into its canvas, and keeps those that show. Only a clipped graphic's
    /// quads are copied first, to be cut; the others are placed as they are kept.
    void Place(const UiMesh& mesh, const FlatTransform& transform, const Inherited& inherited, bool ownLook,
               PaintedGraphic& painted) {
        painted.stamp = NextStamp();
        painted.quads.clear();
        painted.runs.clear();
        painted.unplaced.clear();
        const auto placed = [&](UiVertex vertex) {
            vertex.position = transform(vertex.position) * inherited.zoom + inherited.zoomOffset;
            vertex.color = Tinted(vertex.color, inherited);
            return vertex;
        };
        if (!inherited.clip) {
            Keep(mesh.Vertices(), placed, ownLook, painted);
            // Only a graphic whose every quad shows is ever moved.
            if (painted.quads.size() == mesh.Vertices().size()) {
                painted.unplaced.resize(painted.quads.size());
                std::ranges::transform(mesh.Vertices(), painted.unplaced.begin(),
                                       [](const UiVertex& vertex) { return vertex.position; });
            }
            return;
        }
        _quads = mesh;
        for (UiVertex& vertex : _quads.Vertices()) vertex = placed(vertex);
        Clip(*inherited.clip);
        Keep(std::as_const(_quads).Vertices(), std::identity{}, ownLook, painted);
    }

    /// Adds to the graphic's quads those that show, each corner as `placed` gives it.
    template <class Placed>
    static void Keep(std::span<const UiVertex> vertices, Placed placed, bool ownLook, PaintedGraphic& painted) {
        const Vector2 white = Atlas::Shared().WhiteUv();
        for (size_t first = 0; first + UiMesh::QuadSize <= vertices.size(); first += UiMesh::QuadSize) {
            const std::array<UiVertex, UiMesh::QuadSize> quad{placed(vertices[first]), placed(vertices[first + 1]),
                                                              placed(vertices[first + 2]), placed(vertices[first + 3])};
            if (std::ranges::all_of(quad, [](const UiVertex& corner) { return corner.color.a <= 0; })) continue;
            AddToRuns(painted, painted.quads.size() / UiMesh::QuadSize,
                      IsPlain(ownLook, quad[0].uv, white, quad[2].position - quad[0].position));
            for (const UiVertex& corner : quad) painted.quads.push_back(Convert(corner));
        }
    }

    static PaintedCorner Convert(const UiVertex& vertex) {
        return {.position = Vector3::From(vertex.position),
                .color = vertex.color.Packed(),
                .uv = vertex.uv,
                .uv2 = vertex.boxUv};
    }

    /// The texture and material live at least as long as the painting: a batch keeps them by reference once it
    /// starts, and until then they are compared as they are.
    void Emit(const PaintedGraphic& painted, Texture* texture, Material* material, Graphic* ownLook) {
        for (const PaintedGraphic::Run& run : painted.runs) {
            Texture* const used = run.plain ? nullptr : texture;
            UseBatch(used, material);
            _runs.push_back({.graphic = &painted, .stamp = painted.stamp, .first = run.first, .count = run.count});
            _looks.push_back({.run = _runs.back(), .texture = used, .material = material, .ownLook = ownLook});
            if (ownLook) ++_ownLooks;
        }
    }

    void UseBatch(Texture* texture, Material* material) {
        if (_batch && _batchTexture == texture && _batchMaterial == material) return;
        EndBatch();
        if (_batchCount >= _drawing.BatchCount()) {
            _drawing.SetBatchCount(_batchCount + 1);
            _filled.runs.resize(_drawing.BatchCount());
        }
        _batch = &_drawing.BatchAt(_batchCount++);
        _batch->texture = texture;
        _batch->material = material;
        _batchTexture = texture;
        _batchMaterial = material;
    }

    /// Fills the batch with its runs, unless it was filled with the same runs before. Where only some of them were
    /// painted again, with as many quads each, their quads are written over those they replace.
    void EndBatch() {
        if (!_batch) return;
        std::vector<PaintedRun>& before = _filled.runs.at(_batchCount - 1);
        if (_runs != before && !TakeLater(_batchCount - 1) && !Rewrite(before)) {
            MeshData& fill = Fill();
            size_t corners = 0;
            for (const PaintedRun& run : _runs) corners += run.count * UiMesh::QuadSize;
            fill.vertices.reserve(corners);
            for (const PaintedRun& run : _runs) {
                for (const PaintedCorner& corner : CornersOf(run)) fill.vertices.push_back(corner.ToVertex());
            }
            AddQuadIndices(fill);
            _batch->mesh.Exchange(fill);
            fill.Clear();
        }
        std::swap(before, _runs);
        _runs.clear();
    }

    /// Whether a later batch of the painting before was filled with these runs, as when a batch before this one is
    /// gone: if so, it takes this one's place, with its triangles, and the texture and material chosen for this one.
    bool TakeLater(int index) {
        for (int later = index + 1; later < static_cast<int>(_filled.runs.size()); ++later) {
            if (_filled.runs[later] != _runs) continue;
            FlatDrawing::Batch& chosen = *_batch;
            _drawing.SwapBatches(index, later);
            _batch = &_drawing.BatchAt(index);
            std::swap(_batch->texture, chosen.texture);
            std::swap(_batch->material, chosen.material);
            std::swap(_filled.runs[index], _filled.runs[later]);
            return true;
        }
        return false;
    }

    /// Whether the runs fill the batch as those before them did, quad for quad; if so, writes the quads that differ.
    bool Rewrite(const std::vector<PaintedRun>& before) {
        if (_runs.size() != before.size()) return false;
        size_t quads = 0;
        for (size_t index = 0; index < _runs.size(); ++index) {
            if (_runs[index].count != before[index].count) return false;
            quads += _runs[index].count;
        }
        const std::span<const Vertex> held = _batch->mesh.Data().vertices;
        if (held.size() != quads * UiMesh::QuadSize) return false;

        MeshData* edited = nullptr;
        size_t at = 0;
        for (size_t index = 0; index < _runs.size(); ++index) {
            const std::span<const PaintedCorner> corners = CornersOf(_runs[index]);
            if (_runs[index].stamp != before[index].stamp) {
                // Written from the first corner that differs.
                size_t same = 0;
                while (same < corners.size() && corners[same].IsIn(held[at + same])) ++same;
                if (same < corners.size()) {
                    if (!edited) edited = &_batch->mesh.Edit();
                    // Every corner of a batch is one that `ToVertex` made: only the fields kept differ.
                    Vertex* const to = edited->vertices.data() + at;
                    for (size_t corner = same; corner < corners.size(); ++corner) corners[corner].WriteOver(to[corner]);
                }
            }
            at += corners.size();
        }
        return true;
    }

    static std::span<const PaintedCorner> CornersOf(const PaintedRun& run) {
        return std::span<const PaintedCorner>(run.graphic->quads)
            .subspan(run.first * UiMesh::QuadSize, run.count * UiMesh::QuadSize);
    }

    /// Two triangles for each four corners.
    static void AddQuadIndices(MeshData& mesh) {
        const auto corners = static_cast<uint32_t>(mesh.vertices.size());
        mesh.indices.resize(corners / UiMesh::QuadSize * 6);
        uint32_t* index = mesh.indices.data();
        for (uint32_t first = 0; first < corners; first += UiMesh::QuadSize, index += 6) {
            index[0] = first;
            index[1] = first + 1;
            index[2] = first + 2;
            index[3] = first;
            index[4] = first + 2;
            index[5] = first + 3;
        }
    }

    FlatDrawing& _drawing;
    const float _pixelsPerUnit;
    const bool _onScreen;
    const Rect _screen;
    PaintedBatches& _filled;
    UiMesh& _quads = Placing();
    /// The texture that all built-in shapes and text share.
    Texture* const _atlas = Atlas::Shared().GetTexture().Get();
    FlatDrawing::Batch* _batch = nullptr;
    const Texture* _batchTexture = nullptr;
    const Material* _batchMaterial = nullptr;
    int _batchCount = 0;
    std::vector<PaintedRun>& _runs;
    const uint32_t _conditions;

    std::vector<PaintedLook>& _looks;
    std::vector<PaintedLook>& _lastLooks;
    std::vector<PaintedPart>& _parts;
    std::vector<PaintedPlace>& _places;
    /// The periods that this painting and the one before it began; none for a painting that keeps no parts.
    uint32_t _painting = 0;
    const uint32_t _lastPainting;
    bool _handsOn = false;
    /// Counts the graphics painted so far that are to be painted the long way next time, and those with a look of
    /// their own.
    uint32_t _unsettled = 0, _ownLooks = 0;
};

} // namespace

void PaintCanvas(const Canvas& canvas, const CanvasPainting& painting, FlatDrawing& drawing, PaintedBatches& batches) {
    const Conditions conditions(painting, batches);
    if (Rests(canvas, painting.root, batches, conditions.number)) return;
    Painter painter(drawing, batches, conditions);
    const auto add = [&](const WalkPlan::Element& element, const ElementPlace& place) {
        if (element.graphic) painter.Add(*element.graphic, place);
    };
    CanvasWalking::WalkPlanned<decltype(add), Painter&>(canvas, add, FadedParts::Skip, painter);
    painter.Finish();
}

} // namespace Engine
