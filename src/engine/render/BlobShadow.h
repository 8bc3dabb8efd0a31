#pragma once
#include "engine/render/Renderer.h"

namespace Engine {

/// A dark spot on the ground under a moving thing. It is fainter where the sun's own shadows show moving things.
class BlobShadow final : public Renderer {
    ENGINE_COMPONENT(BlobShadow)

public:
    void Submit(const View& view, DrawList& list) override;
    void OnPoseChanged() override;

private:
    Ref<Material> DefaultMaterial() const override;
    Bounds MeasureBounds() const override;
    /// It follows its object and its own fields alone.
    bool KeepsBounds() const override { return true; }

    float _radius = 0.65f;
    float _darkness = 0.6f;
    /// It has faded away when the ground is this far below.
    float _reach = 3;
    LayerMask _ground = LayerMask::Of({0});
};

} // namespace Engine
