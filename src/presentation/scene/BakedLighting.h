#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Renderer;
}

/// Lets the second level of detail of a model share the first level's place in the scene's atlas. The pairs are found
/// while editing; every load of the scene writes them back.
class HandleLods final : public Engine::Component {
    ENGINE_COMPONENT(HandleLods)

public:
    struct LodLightmapOffset {
        DESCRIBED(LodLightmapOffset)

        Ref<Engine::Renderer> lodRenderer;
        Vector4 lightMapOffset{1, 1, 0, 0};
    };

    void SetOffsets(std::vector<LodLightmapOffset> offsets) { _lodLightMapOffsets = std::move(offsets); }
    void CopyLightMapOffset();
    /// Pairs each level-1 renderer with the level-0 one whose name holds its own, less "_LOD01"; the first pair
    /// goes by position.
    void CopyLightmaps();
    /// Sorts the renderers of each group into level 0 and level 1 ("LOD01" in the name).
    void RemapLods();
    /// After a value is changed while editing.
    void OnValidate();

    void OnCreated() override { CopyLightMapOffset(); }

private:
    Ref<Engine::Renderer> _find;
    std::vector<LodLightmapOffset> _lodLightMapOffsets;
};

/// The places of a regular grid of light probes in a box; the far faces are left out when the box is a whole number
/// of steps.
class LightProbesTetrahedralGrid final : public Engine::Component {
    ENGINE_COMPONENT(LightProbesTetrahedralGrid)

public:
    std::vector<Vector3> GenerateGrid() const;

private:
    Vector3 _spacing{10, 1, 10};
    Vector3 _from{-100, 0, -100};
    Vector3 _to{100, 20, 100};
};
