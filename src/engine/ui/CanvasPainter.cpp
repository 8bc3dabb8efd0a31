#include "engine/ui/CanvasPainter.h"

#include "engine/render/FlatDrawing.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/paint/Atlas.h"

namespace Engine {
namespace {

/// A plain quad of this many square units is worth a draw call of its own, in which no texture is read.
constexpr float LargeArea = 200'000;
/// How far a shadow, a glow or an overflowing text may reach beyond its rectangle before it is culled with it.
constexpr float CullMargin = 128;
constexpr Color DisabledGrey{0.9f, 1, 1.22f};

/// A batch's triangles are painted here and then traded for its own storage where they differ, so that a batch
/// painted as it was keeps its buffer on the device, and painting allocates only as batches grow. One canvas is
/// painted at a time, on the main thread.
MeshData& Fill() {
    static auto& fill = *new MeshData; // outlives the canvases destroyed at exit
    return fill;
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

class Painter {
public:
    Painter(const Canvas& canvas, FlatDrawing& drawing)
        : _drawing(drawing),
          _pixelsPerUnit(canvas.ScaleFactor()),
          _onScreen(canvas.Mode() != CanvasMode::World),
          _screen(canvas.Root().GetRect().SettledBox()) {
        Fill().Clear();
    }

    void Add(Graphic& graphic, const ElementPlace& place) {
        if (place.inherited.alpha <= 0 || IsOutOfSight(place)) return;
        FlatTransform transform{place.toCanvas.columns[0].Xyz().Xy(), place.toCanvas.columns[1].Xyz().Xy(),
                                place.toCanvas.Translation().Xy()};
        _quads = graphic.MeshAt(_pixelsPerUnit, std::max(transform.right.Length(), transform.up.Length()));
        if (_onScreen && transform.IsUpright()) SnapToPixels(transform, place.box, graphic.SnapsEdges());
        for (UiVertex& vertex : _quads.Vertices()) {
            vertex.position = transform(vertex.position) * place.inherited.zoom + place.inherited.zoomOffset;
            vertex.color = Tinted(vertex.color, place.inherited);
        }
        if (place.inherited.clip) Clip(*place.inherited.clip);
        Emit(graphic);
    }

    void Finish() {
        EndBatch();
        _drawing.SetBatchCount(_batchCount);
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

    void Emit(const Graphic& graphic) {
        const Ref<Material> material = graphic.GetMaterial();
        const Ref<Texture> own = graphic.OwnTexture();
        const Ref<Texture> texture = own ? own : Atlas::Shared().GetTexture();
        const std::span<const UiVertex> vertices = _quads.Vertices();
        const Vector2 white = Atlas::Shared().WhiteUv();
        for (size_t first = 0; first < vertices.size(); first += UiMesh::QuadSize) {
            const std::span quad = vertices.subspan(first, UiMesh::QuadSize);
            if (std::ranges::all_of(quad, [](const UiVertex& corner) { return corner.color.a <= 0; })) continue;
            const Vector2 diagonal = quad[2].position - quad[0].position;
            const bool plain =
                !own && !material && quad[0].uv == white && std::fabs(diagonal.x * diagonal.y) > LargeArea;
            MeshFor(plain ? nullptr : texture, material)
                .AddQuad(Convert(quad[0]), Convert(quad[1]), Convert(quad[2]), Convert(quad[3]));
        }
    }

    static Vertex Convert(const UiVertex& vertex) {
        return {.position = Vector3::From(vertex.position),
                .color = vertex.color.Packed(),
                .uv = vertex.uv,
                .uv2 = vertex.boxUv};
    }

    MeshData& MeshFor(Ref<Texture> texture, Ref<Material> material) {
        if (!_batch || _batch->texture != texture || _batch->material != material) {
            EndBatch();
            _drawing.SetBatchCount(std::max(_drawing.BatchCount(), _batchCount + 1));
            _batch = &_drawing.BatchAt(_batchCount++);
            _batch->texture = texture;
            _batch->material = material;
        }
        return Fill();
    }

    void EndBatch() {
        if (!_batch) return;
        _batch->mesh.Exchange(Fill());
        Fill().Clear();
    }

    FlatDrawing& _drawing;
    const float _pixelsPerUnit;
    const bool _onScreen;
    const Rect _screen;
    UiMesh _quads;
    FlatDrawing::Batch* _batch = nullptr;
    int _batchCount = 0;
};

} // namespace

void PaintCanvas(const Canvas& canvas, FlatDrawing& drawing) {
    Painter painter(canvas, drawing);
    WalkCanvas(canvas, [&](UiElement& element, const ElementPlace& place) {
        if (auto* graphic = dynamic_cast<Graphic*>(&element)) painter.Add(*graphic, place);
    });
    painter.Finish();
}

} // namespace Engine
