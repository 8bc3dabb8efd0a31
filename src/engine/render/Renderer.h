#pragma once
#include "engine/render/Material.h"
#include "engine/render/View.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The base of the components that cameras draw. A subclass that overrides a hook of this one calls it too.
class Renderer : public Component {
    ENGINE_COMPONENT(Renderer)

public:
    /// The enabled renderers of active objects, in no particular order.
    static const std::vector<Renderer*>& All();
    /// The same, each with what tells whether a view draws it alone: what finding those in a view reads for the
    /// many that it passes over, side by side, instead of each renderer and its object.
    struct Listed {
        Renderer* renderer;
        int layer;
        bool batched;
    };
    static std::span<const Listed> Listing();

    /// One for each sub-mesh; any beyond those draw the last sub-mesh again. Never less than one: a renderer without
    /// materials has the default of its kind.
    int MaterialCount() const;
    /// The asset, which other renderers may use too.
    Ref<Material> SharedMaterial(int slot = 0) const;
    /// This renderer's own copy, made on the first call; changing it changes no other renderer.
    Ref<Material> OwnMaterial(int slot = 0);
    std::vector<Ref<Material>> SharedMaterials() const;
    std::vector<Ref<Material>> OwnMaterials();
    /// These drop the own copies that they replace.
    void SetMaterial(Ref<Material> material, int slot = 0);
    void SetMaterials(std::vector<Ref<Material>> materials);
    /// Values that come before those of all its materials, without copying any.
    ShaderValues& Overrides();

    bool CastsShadows() const { return _castsShadows; }
    void SetCastsShadows(bool casts);
    /// Where its second texture coordinates lie in the scene's shared atlas: a scale (xy) and an offset (zw). Static
    /// batches bake it into the coordinates that they merge.
    Vector4 LightmapScaleOffset() const { return _lightmapScaleOffset; }
    void SetLightmapScaleOffset(Vector4 scaleOffset);
    /// Within one queue, lower orders are drawn first.
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }

    virtual Bounds WorldBounds() const = 0;
    /// Whether it lies in the view of an enabled camera. It needs no drawing, so it answers in headless programs too.
    bool IsVisible() const;

    /// For `LodGroup`: it is drawn only while the eye's distance from `origin` is from `near` up to `far`.
    void SetDetailRange(Ref<SceneObject> origin, float near, float far);
    bool IsInDetailRange(Vector3 eye) const;
    /// Adds what this view draws of it.
    virtual void Submit(const View& view, DrawList& list) = 0;
    /// The same, for a caller that has just measured `WorldBounds`, so that sorting need not measure them again.
    void SubmitMeasured(const View& view, const Bounds& worldBounds, DrawList& list);
    /// Whether `StaticBatches` draws it instead.
    bool IsBatched() const { return _batched; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLayerChanged() override;

protected:
    virtual Ref<Material> DefaultMaterial() const { return Material::Default(); }
    /// Adds `item` once for each material.
    void SubmitWithMaterials(DrawItem item, const View& view, DrawList& list) const;
    /// Call it when anything changes that a static batch has baked in.
    void LeaveBatch();

private:
    friend class StaticBatches;

    const Material* DrawnMaterial(int slot) const;
    /// Brings its entry in `Listing` up to date, where it is listed.
    void Relist();

    std::vector<Ref<Material>> _materials;
    bool _castsShadows = true;
    int _order = 0;
    Vector4 _lightmapScaleOffset{1, 1, 0, 0};

    std::vector<std::unique_ptr<Material>> _ownMaterials;
    /// While a caller's `Submit` that brought them runs.
    const Bounds* _measuredBounds = nullptr;
    ShaderValues _overrides;
    Ref<SceneObject> _detailOrigin;
    Vector2 _detailRange;
    int _place = -1;
    bool _batched = false;
    /// Once it has been changed at run time it is drawn alone, so that it cannot cause a rebuild every frame.
    bool _changedSinceBatched = false;
};

} // namespace Engine
