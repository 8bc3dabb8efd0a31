#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Draws a mesh at its object's pose. Those of static objects are merged into a few large meshes.
class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)

public:
    Ref<Mesh> GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh);

    void Submit(const View& view, DrawList& list) override;
    void OnPoseChanged() override;

protected:
    Bounds MeasureBounds() const override;
    bool KeepsBounds() const override;

private:
    Ref<Mesh> _mesh;
};

/// Draws a mesh that follows bones, one for each of its bind poses.
class SkinnedMeshRenderer final : public MeshRenderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer)

public:
    const std::vector<Ref<SceneObject>>& Bones() const { return _bones; }
    void SetBones(std::vector<Ref<SceneObject>> bones) { _bones = std::move(bones); }
    /// The mesh in its present pose, in the space of this object.
    MeshData Bake() const;

    void Submit(const View& view, DrawList& list) override;

private:
    /// Follows the bones, so that a body that has fallen far from its root still shows.
    Bounds MeasureBounds() const override;
    /// The bones move by themselves, so the box is measured at each call.
    bool KeepsBounds() const override { return false; }
    void PoseBones() const;

    std::vector<Ref<SceneObject>> _bones;

    mutable std::vector<Matrix4> _boneMatrices;
};

} // namespace Engine
