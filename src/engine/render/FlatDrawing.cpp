/*
 * Keeps a list of the live drawings and turns a drawing's batches into draw-list entries for the
 * views it belongs in. A drawing enters the list when constructed and leaves it when destroyed.
 * `Submit` first brings each batch's shader values in line with its texture, then pushes pointers
 * to the batch's own mesh and values, so a batch must outlive the use of the list.
 */
#include "engine/render/FlatDrawing.h"

#include "engine/render/BuiltIn.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

std::vector<FlatDrawing*>& Drawings() {
    static auto& drawings = *new std::vector<FlatDrawing*>; // outlives whatever is destroyed at exit
    return drawings;
}

bool BelongsIn(const FlatDrawing& drawing, const View& view) {
    switch (drawing.placement) {
    case FlatDrawing::Placement::Overlay: return !view.camera;
    case FlatDrawing::Placement::World: return view.camera && view.layers.Contains(drawing.layer);
    // Asking for the view's camera first keeps a drawing with an empty `camera` out of views that
    // have none.
    case FlatDrawing::Placement::InCamera: return view.camera && drawing.camera == view.camera;
    }
    return false;
}

/// What a batch without a material of its own is drawn with.
Material* CanvasMaterial() {
    static Ref<Material> canvas;
    if (!canvas) canvas = BuiltIn::FindMaterial("canvas");
    return canvas.Get();
}

/// Sets the batch's texture where it is not already the one set, alive.
void ShowTexture(FlatDrawing::Batch& batch) {
    // Told by the handles, without reading the values, while nothing else has changed them.
    const bool same = batch.texture.GetHandle() == batch.shown.GetHandle() &&
                      (batch.texture || batch.texture.GetHandle() == Handle{});
    if (same && batch.values.Version() == batch.shownVersion) return;
    const ShaderValues::Value* held = batch.values.Find(ShaderNames::MainTexture);
    // A held value matches only when it is a live texture equal to the batch's; holding none
    // matches only an empty texture.
    if (!(held ? held->texture && held->texture == batch.texture : !batch.texture))
        batch.values.SetTexture(ShaderNames::MainTexture, batch.texture);
    batch.shown = batch.texture;
    // Read after the texture is set, so that setting it does not count as a change next time.
    batch.shownVersion = batch.values.Version();
}

} // namespace

FlatDrawing::FlatDrawing() {
    Drawings().push_back(this);
}

FlatDrawing::~FlatDrawing() {
    std::erase(Drawings(), this);
}

const std::vector<FlatDrawing*>& FlatDrawing::All() {
    return Drawings();
}

void FlatDrawing::SetBatchCount(int count) {
    _batches.resize(count);
    // `resize` leaves null pointers in the places it adds, and `Submit` reads through each one.
    for (std::unique_ptr<Batch>& batch : _batches)
        if (!batch) batch = std::make_unique<Batch>();
}

void FlatDrawing::Submit(const View& view, DrawList& list) {
    if (!visible || !BelongsIn(*this, view)) return;
    const bool isOverlay = placement == Placement::Overlay;
    for (const std::unique_ptr<Batch>& batch : _batches) {
        ShowTexture(*batch);
        Material* material = batch->material.Get();
        list.push_back({.mesh = &batch->mesh,
                        .material = material ? material : CanvasMaterial(),
                        .pose = pose,
                        .overrides = &batch->values,
                        .scissor = batch->scissor,
                        .ignoresDepth = ignoresDepth || isOverlay,
                        .queue = RenderQueue::Transparent,
                        .order = order,
                        .distance = isOverlay ? 0 : Vector3::Distance(view.eye, pose.Translation())});
    }
}

} // namespace Engine
