#include "engine/render/Drawing.h"

#include "base/Error.h"
#include "engine/render/BuiltIn.h"
#include "engine/render/FacingFaces.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace Engine::Drawing {
namespace {

const ShaderName ModelName = "uModel", BonesName = "uBones";
const ShaderName SkinnedKeyword = "SKINNED", BlendedBonesKeyword = "BLENDED_BONES";
const ShaderName TargetSizeName = "uTargetSize", ViewName = "uView", ViewProjectionName = "uViewProjection",
                 EyeName = "uEye", ClipRangeName = "uClipRange", TimeName = "uTime";
const ShaderName SourceTexelName = "uSourceTexel";

Target currentTarget;
bool viewIsMirrored = false;
/// Where a perspective view sees from, and through what.
std::optional<Vector3> viewEye;
Matrix4 viewProjection;
Rendering::FrameCounts counts;

/// A draw's own values: its pose, and a skinned mesh's bones. They are kept from draw to draw so that their room is
/// used again, and a draw inside another (a texture painted on demand) has a set of its own. Each kind of draw has a
/// set whose names and keywords are given once, as it is made, so that programs find its values where they were and a
/// draw writes them by their place.
class Placement {
public:
    explicit Placement(const DrawItem& item) : _values(Take(KindOf(item))) {
        _values.SetMatricesAt(ModelPlace, {&item.pose, 1});
        if (!item.bones.empty()) _values.SetMatricesAt(BonesPlace, item.bones);
    }
    ~Placement() { --depth; }
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    const ShaderValues& Values() const { return _values; }

private:
    enum Kind { Rigid, Skinned, BlendedBones, Kinds };
    using Sets = std::array<ShaderValues, Kinds>;
    static constexpr int ModelPlace = 0, BonesPlace = 1;

    static Kind KindOf(const DrawItem& item) {
        if (item.bones.empty()) return Rigid;
        return item.mesh->BlendsBones() ? BlendedBones : Skinned;
    }
    static Sets MadeSets() {
        Sets sets;
        for (ShaderValues& values : sets) values.SetMatrix(ModelName, {});
        for (ShaderValues& values : std::span(sets).subspan(Skinned)) {
            values.SetMatrices(BonesName, {});
            values.SetKeyword(SkinnedKeyword, true);
        }
        sets[BlendedBones].SetKeyword(BlendedBonesKeyword, true);
        return sets;
    }
    static ShaderValues& Take(Kind kind) {
        // A deque keeps its elements in place as it grows.
        static std::deque<Sets> sets;
        if (depth == sets.size()) sets.push_back(MadeSets());
        return sets[depth++][kind];
    }

    static inline size_t depth = 0;
    ShaderValues& _values;
};

/// The item's triangles (`whole`, its sub-mesh), or in a perspective view where its shader hides back faces, those
/// that may show. `determinant` is its pose's.
IndexRange Shown(const DrawItem& item, const Shader& shader, IndexRange whole, float determinant) {
    if (!viewEye || viewIsMirrored || !shader.HidesBackFaces() || determinant <= 0) return whole;
    const std::span<const Matrix4> bones = item.bones.empty() ? std::span(&item.pose, 1) : item.bones;
    return item.mesh->InSight(item.subMesh, whole, bones, *viewEye, viewProjection);
}

/// What `KeptList` hands out; a deque keeps its elements in place as it grows. It outlives whatever is destroyed at
/// exit.
auto& keptLists = *new std::deque<SortedDraws>;
size_t keptListsTaken = 0;

SortedDraws& TakeKeptList() {
    if (keptListsTaken == keptLists.size()) keptLists.emplace_back();
    SortedDraws& draws = keptLists[keptListsTaken++];
    draws.items.clear();
    draws.order.clear();
    return draws;
}

/// Fills `order` with the places of the items by queue, order and distance, ties as they were added. Whether they
/// lay in that order already.
bool Order(const DrawList& list, std::vector<uint32_t>& order) {
    // The keys are sorted, each with its item's place to keep ties as they were.
    struct Key {
        int queue, order;
        float distance;
        uint32_t place;
        auto operator<=>(const Key&) const = default;
    };
    static std::vector<Key> keys;
    keys.clear();
    for (uint32_t place = 0; const DrawItem& item : list) {
        const float distance = std::isnan(item.distance) ? 0 : item.distance;
        const bool isOpaque = item.queue <= RenderQueue::LastOpaque;
        keys.push_back({item.queue, item.order, isOpaque ? distance : -distance, place++});
    }
    const bool inOrder = std::ranges::is_sorted(keys);
    if (!inOrder) std::ranges::sort(keys);
    order.resize(keys.size());
    std::ranges::transform(keys, order.begin(), &Key::place);
    return inOrder;
}

/// One triangle that covers the target, so that no pixels along a diagonal are shaded twice.
Mesh& CoveringTriangle() {
    const auto corner = [](float u, float v) { return Vertex{.position = {2 * u - 1, 2 * v - 1, 0}, .uv = {u, v}}; };
    static Mesh triangle({.vertices = {corner(0, 0), corner(0, 2), corner(2, 0)}, .indices = {0, 1, 2}});
    return triangle;
}

/// The view's values that the last interlude drew with, kept for their room: the next one, such as the reflection
/// drawn each frame, sets the same values in them again.
ShaderValues& SpareViewValues() {
    static ShaderValues values;
    return values;
}

} // namespace

ShaderValues& ViewValues() {
    static ShaderValues values;
    return values;
}

// The view, lights and target of the last frame drawn: the next test starts with none, as a new program does, so that
// a blit that no camera was set up for still covers its target.
ENGINE_ON_RESET([] {
    ViewValues().Clear();
    SpareViewValues().Clear();
    currentTarget = {};
    viewIsMirrored = false;
    viewEye.reset();
    viewProjection = {};
    counts = {};
})

Rendering::FrameCounts TakeCounts() {
    return std::exchange(counts, {});
}

void AddDriverSeconds(double seconds) {
    counts.driverSeconds += seconds;
    ++counts.driverSpans;
}

const Target& CurrentTarget() {
    return currentTarget;
}

void SetTarget(const Target& target) {
    DeviceTarget onDevice;
    PixelRect whole{0, 0, Screen::Width(), Screen::Height()};
    if (target.texture) {
        onDevice = target.texture->AsTarget(target.cubeFace);
        whole = {0, 0, target.texture->Width(), target.texture->Height()};
    }
    if (target.second) onDevice.colors[1] = target.second->AsTarget().colors[0];

    const PixelRect viewport = target.viewport.value_or(whole);
    RenderDevice::Current().SetTarget(onDevice, viewport);
    RenderDevice::Current().SetDepthRange(target.depthRange.x, target.depthRange.y);
    ViewValues().SetVector(TargetSizeName, {static_cast<float>(viewport.width), static_cast<float>(viewport.height)});
    currentTarget = target;
}

void Clear(std::optional<Color> color, bool depth) {
    RenderDevice& device = RenderDevice::Current();
    device.SetScissor(currentTarget.viewport);
    device.Clear(color ? std::optional(std::array{color->r, color->g, color->b, color->a}) : std::nullopt, depth);
}

void SetView(const View& view) {
    ShaderValues& values = ViewValues();
    values.SetMatrix(ViewName, view.worldToCamera);
    values.SetMatrix(ViewProjectionName, view.viewProjection);
    values.SetVector(EyeName, Vector4::From(view.eye, 1));
    values.SetVector(ClipRangeName, {view.clipRange.x, view.clipRange.y});
    values.SetFloat(TimeName, Time::Now());
    viewIsMirrored = view.mirrored;
    viewEye = view.perspective ? std::optional(view.eye) : std::nullopt;
    viewProjection = view.viewProjection;
}

void Draw(const DrawItem& item, int pass) {
    RenderDevice& device = RenderDevice::Current();
    Shader* const shader = RenderDevice::CurrentDraws() && item.material ? item.material->GetShader().Get() : nullptr;
    if (!shader) return;
    const IndexRange whole = item.indices ? *item.indices : item.mesh->SubMeshRange(item.subMesh);
    if (whole.count == 0) return;

    const float determinant = item.pose.Determinant();
    const Placement placement(item);
    const Shader::Sources sources{&placement.Values(), item.overrides, item.material, &ViewValues(),
                                  &Shader::Globals()};
    const DrawStateChange change{.ignoresDepth = item.ignoresDepth, .turnsFaces = (determinant < 0) != viewIsMirrored};
    const int lastPass = pass == AllPasses ? shader->PassCount() - 1 : pass;
    for (int index = std::max(pass, 0); index <= lastPass; ++index) {
        if (!shader->Use(index, change, sources)) continue;
        // Chosen once the pass's textures are on the device, as painting one may draw this mesh too.
        const auto [firstIndex, indexCount] = item.indices ? whole : Shown(item, *shader, whole, determinant);
        if (indexCount == 0) continue;
        device.SetScissor(item.scissor);
        device.DrawTriangles(item.mesh->OnDevice(), firstIndex, indexCount);
        ++counts.drawCalls;
        counts.triangles += indexCount / 3;
    }
}

void UploadMeshes(std::span<const DrawItem> items) {
    if (!RenderDevice::CurrentDraws()) return;
    for (const DrawItem& item : items) {
        // Those that name their indices, the merged scenery and the sky, are uploaded as they are made, and reading
        // their meshes here would cost more than it spares.
        if (item.indices || !item.mesh->WaitsForUpload() || !item.material || !item.material->GetShader()) continue;
        try {
            item.mesh->OnDevice();
        } catch (const Error&) {
            // Nothing was changed: its draw meets the fault again, where it is told of with the draw.
        }
    }
}

void Sort(DrawList& list) {
    // The large items are moved once.
    static std::vector<uint32_t> order;
    if (Order(list, order)) return;
    static DrawList sorted;
    sorted.clear();
    for (const uint32_t place : order) sorted.push_back(std::move(list[place]));
    list.swap(sorted);
}

void Sort(SortedDraws& draws) {
    Order(draws.items, draws.order);
}

KeptList::KeptList() : _draws(TakeKeptList()) {}

KeptList::~KeptList() {
    --keptListsTaken;
}

void Fill(Ref<Texture> source, const Material& material, int pass) {
    ShaderValues values;
    if (source) {
        const float width = source->Width(), height = source->Height();
        values.SetTexture(ShaderNames::MainTexture, source);
        values.SetVector(SourceTexelName, {1 / width, 1 / height, width, height});
    }
    Draw({.mesh = &CoveringTriangle(), .material = &material, .overrides = &values, .ignoresDepth = true}, pass);
}

void Blit(Ref<Texture> source, Ref<RenderTexture> destination, const Material& material, int pass) {
    SetTarget({destination});
    Fill(source, material, pass);
}

void Blit(Ref<Texture> source, Ref<RenderTexture> destination) {
    Blit(source, destination, *BuiltIn::FindMaterial("copy"), 0);
}

Interlude::Interlude()
    : _target(currentTarget), _mirrored(viewIsMirrored), _eye(viewEye), _viewProjection(viewProjection) {
    // The view's values are kept as they are, and the view goes on with a copy of them written over the spare room.
    ShaderValues& view = ViewValues();
    _viewValues = std::move(view);
    view = std::move(SpareViewValues());
    view = _viewValues;
}

Interlude::~Interlude() {
    SetTarget(_target);
    SpareViewValues() = std::move(ViewValues());
    ViewValues() = std::move(_viewValues);
    viewIsMirrored = _mirrored;
    viewEye = _eye;
    viewProjection = _viewProjection;
}

} // namespace Engine::Drawing
