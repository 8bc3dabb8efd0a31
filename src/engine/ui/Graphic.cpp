#include "engine/ui/Graphic.h"

#include "base/Fields.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/paint/Atlas.h"

namespace Engine {
namespace {

constexpr float ScaleSteps = 256;
constexpr float SmallestScale = 0.25f;
constexpr float LargestScale = 4;
/// A magnified graphic is made sharp at the nearest of these steps and stretched the rest of the way, by 3 % at most:
/// a name whose scale follows a distance would otherwise fill the atlas with its text at every size it rests at.
constexpr float SharpScalesPerDoubling = 12;

float SharpScaleFor(float scale) {
    return std::exp2(std::round(std::log2(scale) * SharpScalesPerDoubling) / SharpScalesPerDoubling);
}

void MapOntoBox(UiMesh& mesh, const Rect& box) {
    for (UiVertex& vertex : mesh.Vertices()) {
        vertex.boxUv = {Math::InverseLerp(box.x, box.Max().x, vertex.position.x),
                        Math::InverseLerp(box.y, box.Max().y, vertex.position.y)};
    }
}

} // namespace

DESCRIBE(Graphic, FIELDS(_color, _gradient, _gradientAxis, _hit), OPTIONAL(_material), PROPERTIES(Alpha),
         METHODS(SetColor, SetAlpha, SetMaterial, SetHit))
DESCRIBE(MeshModifier)

const UiMesh& Graphic::MeshAt(float pixelsPerUnit, float scale) {
    return MeshAt(GetRect().SettledBox(), OwnTexture(), pixelsPerUnit, scale);
}

const UiMesh& Graphic::MeshAt(const Rect& box, const Texture* ownTexture, float pixelsPerUnit, float scale) {
    // While the scale is moving the mesh is stretched; once it rests, the mesh is made sharp for it.
    scale = Math::Clamp(std::round(scale * ScaleSteps) / ScaleSteps, SmallestScale, LargestScale);
    if (std::exchange(_lastScale, scale) == scale && scale != _sharpFor) {
        _sharpScale = SharpScaleFor(scale);
        _sharpFor = scale;
    }
    pixelsPerUnit *= _sharpScale;

    const BuiltFor wanted{box, pixelsPerUnit, Atlas::Shared().Generation(), ownTexture};
    if (_built == wanted && !_refinish) return _mesh;
    ++_builds;
    // A change that only the finish reads finishes again what was built before it.
    const bool keeps = KeepsUnfinished();
    if (_built != wanted || !keeps) {
        _built.reset();
        BuildWhole(wanted.box, pixelsPerUnit, keeps ? _unfinished : _mesh);
    }
    if (keeps)
        _mesh = _unfinished;
    else if (!_unfinished.Empty())
        _unfinished = {};
    Finish(_mesh, wanted.box);
    // Only now: a build that a fault cut short is made again the next time, not taken for done.
    _built = wanted;
    _refinish = false;
    return _mesh;
}

void Graphic::BuildWhole(const Rect& box, float pixelsPerUnit, UiMesh& whole) {
    // The layers' room is kept between builds, as is the mesh's own, so that a graphic built again on every frame
    // allocates nothing. A build within a build finds the room taken and makes its own.
    thread_local Layers spare;
    Layers layers = std::move(spare);
    for (UiMesh* layer : {&layers.behind, &layers.body, &layers.before}) layer->Clear();
    Build(layers, box, pixelsPerUnit);
    for (UiMesh* layer : {&layers.behind, &layers.body, &layers.before}) MapOntoBox(*layer, box);
    Shade(layers.body);
    ForEachEnabled<MeshModifier>(GetObject(),
                                 [&](MeshModifier& modifier) { modifier.ModifyMesh(layers.body.Vertices()); });
    whole.Clear();
    for (const UiMesh* layer : {&layers.behind, &layers.body, &layers.before}) whole.Append(*layer);
    spare = std::move(layers);
}

void Graphic::Shade(UiMesh& body) const {
    if (_gradient.empty()) return;
    for (UiVertex& vertex : body.Vertices()) {
        const float along = _gradientAxis == Axis::Horizontal ? vertex.boxUv.x : 1 - vertex.boxUv.y;
        vertex.color = vertex.color * Color::Lerp(_gradient.front(), _gradient.back(), along);
    }
}

void MeshModifier::InvalidateGraphics() {
    for (const Ref<Graphic> graphic : GetComponents<Graphic>()) graphic->Invalidate();
}

} // namespace Engine
