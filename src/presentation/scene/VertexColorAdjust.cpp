/*
 * Recolours meshes while editing and puts the originals back when the component goes. Collecting
 * records each renderer with its original mesh, and a frame whose settings differ from the last
 * applied ones gives every renderer a copy recoloured from that original. A renderer belongs to
 * the nearest adjuster: a collecting component takes it from those on the same object or above,
 * and leaves subtrees that have their own. The lists must hold originals, so a mesh is put back
 * before it is recorded again.
 */
#include "presentation/scene/VertexColorAdjust.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/system/Application.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

DESCRIBE(VertexColorAdjust::FilterPair, OPTIONAL(Filter, OriginalMesh))
DESCRIBE(VertexColorAdjust, FIELDS(_hue, _saturation, _brightness))

Vector4 VertexColorAdjust::RGBtoHSV(Color color) {
    const float max = std::max({color.r, color.g, color.b}), min = std::min({color.r, color.g, color.b});
    const float d = max - min;
    float h = -1, s = 0;
    // Black skips this block, which would divide by zero, and keeps hue -1 and saturation 0.
    if (max != 0) {
        s = d / max;
        // The strongest channel picks the sector and the other two place the hue in it: {0, 0.5,
        // 1} gives 4 + (0 - 0.5) / 1 = 3.5, which is 210 degrees.
        h = color.r == max   ? (color.g - color.b) / d
            : color.g == max ? 2 + (color.b - color.r) / d
                             : 4 + (color.r - color.g) / d;
        h *= 60;
        if (h < 0) h += 360;
    }
    return {h, s, max, color.a};
}

Color VertexColorAdjust::HSVtoRGB(Vector4 hsva) {
    const float s = hsva.y, v = hsva.z, a = hsva.w;
    // This must come before the hue is used, because a grey has no spread between its channels and
    // so no usable hue.
    if (s == 0) return {v, v, v, a};
    // A turned hue may land outside a turn; 370 degrees is 10.
    const float h = std::fmod(std::fmod(hsva.x, 360.0f) + 360.0f, 360.0f) / 60;
    // The sector is 0 to 5, with 5 in the default case. Hue 210 gives h = 3.5, so i = 3 and f =
    // 0.5; at full saturation and value that returns {0, 0.5, 1}.
    const int i = static_cast<int>(std::floor(h));
    const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
    }
}

MeshData VertexColorAdjust::Recolour(const MeshData& source, float hue, float saturation, float brightness) {
    MeshData copy = source;
    for (Vertex& vertex : copy.vertices) {
        const Vector4 hsv = RGBtoHSV(Color::Unpacked(vertex.color));
        // Greys keep saturation 0, so turning the hue or scaling the saturation does not tint
        // them. Alpha passes through.
        vertex.color = HSVtoRGB({hsv.x + hue, hsv.y * saturation, hsv.z * brightness, hsv.w}).Packed();
    }
    return copy;
}

Ref<Mesh> VertexColorAdjust::Apply(Ref<Mesh> originalMesh) const {
    const Ref<Mesh> copy = CreateAsset<Mesh>();
    copy->SetData(Recolour(originalMesh->Data(), _hue, _saturation, _brightness));
    copy->SetName(originalMesh->Name());
    return copy;
}

void VertexColorAdjust::ResetFilters() {
    // The list itself is kept, so the pairs still name the originals after a reset.
    for (const FilterPair& pair : _filterList)
        if (pair.Filter) pair.Filter->SetMesh(pair.OriginalMesh);
    if (_skinnedMeshRenderer) _skinnedMeshRenderer->SetMesh(_originalSkinnedMesh);
}

void VertexColorAdjust::RemoveFilterFromList(Ref<MeshRenderer> filter) {
    const auto pair = std::ranges::find(_filterList, filter, &FilterPair::Filter);
    if (pair == _filterList.end()) return;
    // The original goes back first, so that the adjuster taking this renderer reads the true mesh
    // and not our recoloured copy.
    filter->SetMesh(pair->OriginalMesh);
    _filterList.erase(pair);
}

void VertexColorAdjust::Take(Ref<MeshRenderer> filter, const std::vector<Ref<VertexColorAdjust>>& parentAdjusts) {
    // This has to run before GetMesh below, since an ancestor may have its recoloured copy on the
    // renderer.
    for (const Ref<VertexColorAdjust> parent : parentAdjusts) parent->RemoveFilterFromList(filter);
    _filterList.emplace_back(filter, filter->GetMesh());
}

void VertexColorAdjust::CollectMeshFiltersInChildren(SceneObject& parent,
                                                     const std::vector<Ref<VertexColorAdjust>>& parentAdjusts) {
    for (SceneObject* child : parent.ChildList()) {
        // Skipping before the recursion leaves the whole subtree to the child's own adjuster.
        if (child->GetComponent<VertexColorAdjust>()) continue;
        if (const Ref<MeshRenderer> filter = child->GetComponent<MeshRenderer>();
            filter && !filter.As<SkinnedMeshRenderer>())
            Take(filter, parentAdjusts);
        CollectMeshFiltersInChildren(*child, parentAdjusts);
    }
}

void VertexColorAdjust::CollectFilters() {
    // Without this reset, collecting again would record the recoloured copies as originals.
    if (!_filterList.empty()) ResetFilters();
    _filterList.clear();
    std::vector<Ref<VertexColorAdjust>> parentAdjusts;
    // The walk starts at our own object, so other adjusters beside this one give up their
    // renderers too.
    for (SceneObject* object = &GetObject(); object; object = object->Parent().Get())
        for (const Ref<VertexColorAdjust> adjust : object->GetComponents<VertexColorAdjust>())
            if (adjust.Get() != this) parentAdjusts.push_back(adjust);

    if (const Ref<MeshRenderer> own = GetComponent<MeshRenderer>(); own && !own.As<SkinnedMeshRenderer>())
        Take(own, parentAdjusts);
    CollectMeshFiltersInChildren(GetObject(), parentAdjusts);
    Log::Info("Collect");
    // Skinned renderers are passed over in the lists; only the one on this very object is handled,
    // through its own pair of fields.
    _skinnedMeshRenderer = GetComponent<SkinnedMeshRenderer>();
    if (_skinnedMeshRenderer) _originalSkinnedMesh = _skinnedMeshRenderer->GetMesh();
}

void VertexColorAdjust::OnStarted() {
    if (Application::IsPlaying()) return Destroy(this);
    if (_filterList.empty()) CollectFilters();
}

void VertexColorAdjust::OnFrame() {
    // While nothing has been found, collecting is tried again each frame, which picks up a
    // renderer added later.
    if (_filterList.empty() && !_skinnedMeshRenderer) CollectFilters();
    if (_brightness == _lastBrightess && _hue == _lastHue && _saturation == _lastSaturation) return;
    // Each copy starts from the original, so changes do not pile up: hue 30 followed by hue 40
    // gives a turn of 40, not 70.
    for (const FilterPair& pair : _filterList)
        if (pair.Filter && pair.OriginalMesh) pair.Filter->SetMesh(Apply(pair.OriginalMesh));
    if (_skinnedMeshRenderer && _originalSkinnedMesh) _skinnedMeshRenderer->SetMesh(Apply(_originalSkinnedMesh));
    _lastBrightess = _brightness, _lastHue = _hue, _lastSaturation = _saturation;
}

void VertexColorAdjust::OnDestroyed() {
    if (!Application::IsPlaying()) ResetFilters();
}
