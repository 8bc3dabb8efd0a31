#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
struct MeshData;
} // namespace Engine

/// Recolours the vertex colours of every mesh below its object by a hue turn and saturation and brightness factors,
/// so that one model serves in several colours. It is an editing tool: the pack tool stores the recoloured mesh
/// (`asset: RecolouredMesh`), and in the game the component removes itself.
class VertexColorAdjust final : public Engine::Component {
    ENGINE_COMPONENT(VertexColorAdjust)

public:
    struct FilterPair {
        DESCRIBED(FilterPair)

        FilterPair() = default;
        FilterPair(Ref<Engine::MeshRenderer> filter, Ref<Engine::Mesh> originalMesh)
            : Filter(filter), OriginalMesh(originalMesh) {}

        Ref<Engine::MeshRenderer> Filter;
        Ref<Engine::Mesh> OriginalMesh;
    };

    /// Hue in degrees from 0 to 360, or -1 for black; saturation, value and alpha.
    static Vector4 RGBtoHSV(Color color);
    /// Any hue; it is brought into 0 to 360 first.
    static Color HSVtoRGB(Vector4 hsva);
    /// The source's colours with the hue turned by `hue` degrees and saturation and value scaled.
    static Engine::MeshData Recolour(const Engine::MeshData& source, float hue, float saturation, float brightness);

    void CollectFilters();
    void ResetFilters();
    void RemoveFilterFromList(Ref<Engine::MeshRenderer> filter);
    Ref<Engine::Mesh> Apply(Ref<Engine::Mesh> originalMesh) const;
    const std::vector<FilterPair>& Filters() const { return _filterList; }

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void CollectMeshFiltersInChildren(Engine::SceneObject& parent,
                                      const std::vector<Ref<VertexColorAdjust>>& parentAdjusts);
    void Take(Ref<Engine::MeshRenderer> filter, const std::vector<Ref<VertexColorAdjust>>& parentAdjusts);

    std::vector<FilterPair> _filterList;
    Ref<Engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
    Ref<Engine::Mesh> _originalSkinnedMesh;
    float _hue = 0, _saturation = 1, _brightness = 1;
    float _lastBrightess = -1, _lastSaturation = -1, _lastHue = -1;
};
