#pragma once
#include "engine/render/View.h"

namespace Engine {

class Renderer;

/// Merges the opaque mesh renderers of static objects into one mesh for each material, layer and patch of ground, whose
/// triangles are grouped by the smaller square that holds them and by the way they face.
class StaticBatches {
public:
    /// Something static came, went or changed.
    static void Invalidate();
    /// Changes with every `Invalidate`.
    static int Version();
    /// Merges anew if need be, and marks the renderers that it has taken over.
    static void Refresh();

    /// `FacingEye` is what `All` gives less the groups of faces that are turned away from a perspective view's eye,
    /// for a view that draws them with their own materials. Those are drawn from indices that the next view which picks
    /// so may overwrite: draw its list before gathering another's that shares its layers.
    enum class Pick { All, ShadowCasters, FacingEye };
    static void Submit(const View& view, Pick pick, DrawList& list);

private:
    static bool CanMerge(const Renderer& renderer);
};

} // namespace Engine
