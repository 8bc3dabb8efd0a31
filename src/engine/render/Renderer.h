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
        Renderer* renderer = nullptr;
        int layer = 0;
        bool batched = false;
        /// It has a detail range (see `SetDetailRange`), which the eye's distance decides.
        bool detailed = false;
        /// It has nothing to draw just now, whatever the view.
        bool idle = false;
        /// `bounds` stands for its box while this is `KeptBoundsVersion()`; 0 when they must be measured.
        uint32_t keptVersion = 0;
        Bounds bounds;
    };
    static std::span<Listed> Listing();
    /// The listed renderer's `WorldBounds`, read from the listing where they are kept.
    static Bounds ListedBounds(Listed& listed);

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

    /// Its box in the world. Kept while it is enabled by a renderer that keeps it (see `KeepsBounds`), and measured
    /// again once anything that it comes from changes.
    Bounds WorldBounds() const;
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
    void OnFieldsChanged() override;

protected:
    virtual Ref<Material> DefaultMaterial() const { return Material::Default(); }
    /// Works out `WorldBounds` anew.
    virtual Bounds MeasureBounds() const = 0;
    /// Whether the box just measured may be kept: true for a renderer whose box follows nothing but its object's
    /// pose, which its `OnPoseChanged` hears of, meshes that `Mesh::KeepBounds` watches, and what it reports itself
    /// through `ForgetBounds`.
    virtual bool KeepsBounds() const { return false; }
    /// Call it when anything changes that its kept box comes from.
    void ForgetBounds();
    /// While it has nothing to draw, views pass over it without measuring it or asking it to submit.
    void SetIdle(bool idle);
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
    bool _idle = false;
    /// Once it has been changed at run time it is drawn alone, so that it cannot cause a rebuild every frame.
    bool _changedSinceBatched = false;
};

} // namespace Engine
