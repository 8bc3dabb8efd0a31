#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/View.h"

namespace Engine {

/// Layers of 2D triangles, drawn in order for as long as this lives and is visible: one for each canvas.
/// Its owner changes the members whenever it likes; only meshes that were edited are uploaded again.
class FlatDrawing {
public:
    struct Batch {
        /// Fill it with `mesh.Edit()`: position, uv, uv2 and colour, in either winding.
        Mesh mesh;
        /// "_MainTex"; white when empty.
        Ref<Texture> texture;
        /// When empty: vertex colour times texture, blended by alpha.
        Ref<Material> material;
        std::optional<PixelRect> scissor;
        /// Set while drawing; a batch may add values of its own.
        ShaderValues values;
        /// The texture that drawing last gave `values`, and their version then: while both hold, they hold it.
        Ref<Texture> shown;
        uint64_t shownVersion = 0;
    };
    enum class Placement {
        /// Over all cameras; `pose` leads to screen pixels from the bottom left.
        Overlay,
        /// Among the transparent things of every camera that sees `layer`; `pose` leads to the world.
        World,
        /// The same, but for `camera` alone.
        InCamera,
    };

    FlatDrawing();
    FlatDrawing(const FlatDrawing&) = delete;
    FlatDrawing& operator=(const FlatDrawing&) = delete;
    ~FlatDrawing();

    static const std::vector<FlatDrawing*>& All();

    int BatchCount() const { return static_cast<int>(_batches.size()); }
    /// Keeps the first batches as they are, so that refilling them allocates nothing.
    void SetBatchCount(int count);
    Batch& BatchAt(int index) { return *_batches.at(index); }
    /// Trades the places of two batches, each with what it holds on the device.
    void SwapBatches(int a, int b) { std::swap(_batches.at(a), _batches.at(b)); }

    /// Adds its batches, if they belong in this view. An overlay belongs in a view without a camera.
    void Submit(const View& view, DrawList& list);

    bool visible = true;
    Placement placement = Placement::Overlay;
    Matrix4 pose;
    /// Higher orders are drawn later.
    int order = 0;
    int layer = 0;
    Ref<Camera> camera;
    /// In the world: whether it shows through what stands before it.
    bool ignoresDepth = false;

private:
    std::vector<std::unique_ptr<Batch>> _batches;
};

} // namespace Engine
