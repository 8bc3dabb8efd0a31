#pragma once
#include "engine/render/View.h"

namespace Engine {

class Renderer;

/// Merges the opaque mesh renderers of static objects into one mesh for each material, layer and patch of ground.
class StaticBatches {
public:
    /// Something static came, went or changed.
    static void Invalidate();
    /// Changes with every `Invalidate`.
    static int Version();
    /// Merges anew if need be, and marks the renderers that it has taken over.
    static void Refresh();

    enum class Pick { All, ShadowCasters };
    static void Submit(const View& view, Pick pick, DrawList& list);

private:
    static bool CanMerge(const Renderer& renderer);
};

} // namespace Engine
