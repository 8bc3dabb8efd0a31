/*
 * Keeps the enabled renderers in two parallel lists, one of pointers and one of the facts that
 * views read, with `_place` as a renderer's index in both. Setters that alter something baked into
 * a static batch take the renderer out of it. When a view draws a renderer, its materials and
 * sub-meshes are paired into draw items, an own material copy going before the shared one.
 */
#include "engine/render/Renderer.h"

#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/StaticBatches.h"

namespace Engine {

DESCRIBE(Renderer, FIELDS(_materials, _castsShadows, _order, _lightmapScaleOffset))

namespace {

std::vector<Renderer*>& EnabledRenderers() {
    static auto& renderers = *new std::vector<Renderer*>; // outlives whatever is destroyed at exit
    return renderers;
}

std::vector<Renderer::Listed>& EnabledListing() {
    static auto& listed = *new std::vector<Renderer::Listed>; // outlives whatever is destroyed at exit
    return listed;
}

bool IsScenery(const Renderer& renderer) {
    return renderer.GetObject().IsStatic() && dynamic_cast<const MeshRenderer*>(&renderer);
}

} // namespace

const std::vector<Renderer*>& Renderer::All() {
    return EnabledRenderers();
}

std::span<Renderer::Listed> Renderer::Listing() {
    return EnabledListing();
}

// A box measured at version 6 is measured again once the version is 7. A renderer that does not
// keep its box gets 0 here and is measured on every call.
Bounds Renderer::ListedBounds(Listed& listed) {
    // Read before measuring, so that a version that moves meanwhile leaves the box out of date
    // rather than wrongly current.
    const uint32_t version = Mesh::KeptBoundsVersion();
    if (listed.keptVersion == version) return listed.bounds;
    listed.bounds = listed.renderer->MeasureBounds();
    listed.keptVersion = listed.renderer->KeepsBounds() ? version : 0;
    return listed.bounds;
}

Bounds Renderer::WorldBounds() const {
    return _place >= 0 ? ListedBounds(EnabledListing()[_place]) : MeasureBounds();
}

void Renderer::ForgetBounds() {
    if (_place >= 0) EnabledListing()[_place].keptVersion = 0;
}

void Renderer::SetIdle(bool idle) {
    if (std::exchange(_idle, idle) != idle) Relist();
}

// Copies the renderer's state into its entry but leaves the kept box alone; that is for
// `ForgetBounds`. Whatever changes one of these fields has to call this, or views go on reading
// the old value.
void Renderer::Relist() {
    if (_place < 0) return;
    Listed& listed = EnabledListing()[_place];
    listed.renderer = this;
    listed.layer = GetObject().Layer();
    listed.batched = _batched;
    listed.detailed = static_cast<bool>(_detailOrigin);
    listed.idle = _idle;
}

void Renderer::OnEnabled() {
    // Taken before the push, so it is the index that both lists are about to fill.
    _place = static_cast<int>(All().size());
    EnabledRenderers().push_back(this);
    // Measured anew, as whatever it was measured from may have changed while it was away.
    EnabledListing().emplace_back();
    Relist();
    if (IsScenery(*this)) StaticBatches::Invalidate();
}

// Removes in constant time by moving the last entry into the gap: disabling A in A, B, C leaves C,
// B. Places therefore change, and nobody may hold on to one or to a `Listed` reference across this
// call.
void Renderer::OnDisabled() {
    std::vector<Renderer*>& renderers = EnabledRenderers();
    renderers.back()->_place = _place;
    renderers[_place] = renderers.back();
    renderers.pop_back();
    EnabledListing()[_place] = EnabledListing().back();
    EnabledListing().pop_back();
    // Has to come after the move: when this renderer is itself the last, the lines above write and
    // read its own place.
    _place = -1;
    // The exchange stands first so that the flag is cleared in either case. `LeaveBatch` is not
    // used, as it would also mark the renderer as changed.
    if (std::exchange(_batched, false) || IsScenery(*this)) StaticBatches::Invalidate();
}

void Renderer::OnLayerChanged() {
    // Relists only a batched renderer, hence the second call for the others.
    LeaveBatch();
    Relist();
}

void Renderer::OnFieldsChanged() {
    ForgetBounds();
}

void Renderer::LeaveBatch() {
    // Makes repeated changes cheap: only the first one after batching invalidates the batches.
    if (!std::exchange(_batched, false)) return;
    _changedSinceBatched = true;
    Relist();
    StaticBatches::Invalidate();
}

int Renderer::MaterialCount() const {
    return std::max(static_cast<int>(_materials.size()), 1);
}

Ref<Material> Renderer::SharedMaterial(int slot) const {
    return slot == 0 && _materials.empty() ? DefaultMaterial() : _materials.at(slot);
}

// The slot must be below `MaterialCount()`, else `at` throws. A slot whose shared material is null
// gives null.
Ref<Material> Renderer::OwnMaterial(int slot) {
    _ownMaterials.resize(MaterialCount());
    std::unique_ptr<Material>& own = _ownMaterials.at(slot);
    if (!own && SharedMaterial(slot)) own = SharedMaterial(slot)->Clone();
    // Called even when the copy already existed, since the caller may be about to change it.
    LeaveBatch();
    return own.get();
}

std::vector<Ref<Material>> Renderer::SharedMaterials() const {
    return _materials.empty() ? std::vector{DefaultMaterial()} : _materials;
}

std::vector<Ref<Material>> Renderer::OwnMaterials() {
    std::vector<Ref<Material>> materials;
    materials.reserve(MaterialCount());
    for (int slot = 0; slot < MaterialCount(); ++slot) materials.push_back(OwnMaterial(slot));
    return materials;
}

void Renderer::SetMaterial(Ref<Material> material, int slot) {
    // With no materials set this starts from the default, so setting slot 2 gives the default, an
    // empty slot and `material`.
    std::vector<Ref<Material>> materials = SharedMaterials();
    if (slot >= std::ssize(materials)) materials.resize(slot + 1);
    materials.at(slot) = material;
    // The other slots keep their own copies.
    for (int other = 0; other < std::ssize(_ownMaterials); ++other)
        if (other != slot && _ownMaterials[other]) materials[other] = _ownMaterials[other].get();
    SetMaterials(std::move(materials));
}

// Own copies are recognised by address. If slot 0's copy is handed in for slot 1, it becomes the
// own copy of slot 1, and the shared material of slot 1 becomes the one that slot 0 had.
void Renderer::SetMaterials(std::vector<Ref<Material>> materials) {
    // An own copy that is handed back stays one, in whichever slot it comes.
    std::vector<std::unique_ptr<Material>> kept(materials.size());
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        for (size_t old = 0; old < _ownMaterials.size(); ++old) {
            if (!_ownMaterials[old] || materials[slot] != _ownMaterials[old].get()) continue;
            kept[slot] = std::move(_ownMaterials[old]);
            // Reads the old `_materials`, which is why the members are replaced only after the
            // loop.
            materials[slot] = SharedMaterial(old);
        }
    }
    _materials = std::move(materials);
    _ownMaterials = std::move(kept);
    LeaveBatch();
}

// The batch is left at once, because writes through the returned reference go unnoticed here.
ShaderValues& Renderer::Overrides() {
    LeaveBatch();
    return _overrides;
}

void Renderer::SetLightmapScaleOffset(Vector4 scaleOffset) {
    _lightmapScaleOffset = scaleOffset;
    LeaveBatch();
}

void Renderer::SetCastsShadows(bool casts) {
    _castsShadows = casts;
    LeaveBatch();
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    // Measured at most once, and not at all when no camera asks.
    std::optional<Bounds> bounds;
    return Camera::AnyDrawing(GetObject().Layer(), [&](const Camera& camera) {
        if (!bounds) bounds = WorldBounds();
        return camera.Sees(*bounds);
    });
}

void Renderer::SetDetailRange(Ref<SceneObject> origin, float near, float far) {
    _detailOrigin = origin;
    _detailRange = {near, far};
    LeaveBatch();
    Relist();
}

bool Renderer::IsInDetailRange(Vector3 eye) const {
    if (!_detailOrigin) return true;
    // Quality stretches the distances: at the highest level reach is 2, so a range of 30 to 60
    // covers 60 to 120. The far end is excluded, so ranges that meet do not overlap.
    const float reach = 1 + static_cast<float>(Rendering::QualityLevel()) / Rendering::HighestQualityLevel;
    const float distance = Vector3::Distance(eye, _detailOrigin->Position()) / reach;
    return distance >= _detailRange.x && distance < _detailRange.y;
}

const Material* Renderer::DrawnMaterial(int slot) const {
    // The own list may be empty or shorter than the slot count, so the size is checked before the
    // entry.
    const bool hasOwn = slot < std::ssize(_ownMaterials) && _ownMaterials[slot];
    return hasOwn ? _ownMaterials[slot].get() : SharedMaterial(slot).Get();
}

void Renderer::SubmitMeasured(const View& view, const Bounds& worldBounds, DrawList& list) {
    // The pointer refers to the caller's box and must not outlast this call.
    const ScopeExit forget{[this] { _measuredBounds = nullptr; }};
    _measuredBounds = &worldBounds;
    Submit(view, list);
}

void Renderer::SubmitWithMaterials(DrawItem item, const View& view, DrawList& list) const {
    const int subMeshes = item.mesh->SubMeshCount();
    // Items point at the overrides instead of copying them, so this renderer must outlive the use
    // of the list.
    item.overrides = &_overrides;
    item.order = _order;
    const Bounds bounds = _measuredBounds ? *_measuredBounds : WorldBounds();
    for (int slot = 0; slot < std::max(subMeshes, MaterialCount()); ++slot) {
        // The shorter side repeats its last entry: three sub-meshes with one material all use it,
        // while one sub-mesh with two materials is drawn twice.
        item.material = DrawnMaterial(std::min(slot, MaterialCount() - 1));
        if (!item.material) continue;
        item.subMesh = std::min(slot, subMeshes - 1);
        item.queue = item.material->Queue();
        // Only the exact queue 2000 moves, to 1900; a material with a queue of its own, such as
        // 2100, keeps it. The distance below is worked out for the final queue.
        if (item.queue == RenderQueue::Opaque && GetObject().IsStatic()) item.queue = RenderQueue::Scenery;
        item.distance = view.SortingDistance(bounds, item.queue);
        list.push_back(item);
    }
}

} // namespace Engine
