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
    SkinnedMeshRenderer() { _asksKept = true; }

    const std::vector<Ref<SceneObject>>& Bones() const { return _bones; }
    void SetBones(std::vector<Ref<SceneObject>> bones);
    /// The mesh in its present pose, in the space of this object.
    MeshData Bake() const;

    void Submit(const View& view, DrawList& list) override;

private:
    /// Follows the bones, so that a body that has fallen far from its root still shows.
    Bounds MeasureBounds() const override;
    /// The bones move by themselves, so the box is kept only while the skeleton's pose version says that none moved.
    bool KeepsBounds() const override;
    bool KeptBoundsHold() const override;
    void OnFieldsChanged() override;
    /// Has the skeleton, the nearest object above this one that holds every bone, count their moves and this
    /// object's; false when there is none.
    bool CountSkeleton() const;
    Bounds MeasureSkin() const;
    void PoseBones() const;

    std::vector<Ref<SceneObject>> _bones;

    /// What the box last measured was worked out at: the skeleton, its pose version and its tree's version.
    mutable Ref<SceneObject> _skeleton;
    mutable uint32_t _measuredPose = 0;
    mutable uint32_t _measuredTree = 0;
    /// The tree version at which the skeleton was found and told what to count; it holds until anything below moves.
    mutable std::optional<uint32_t> _countedTree;

    mutable std::vector<Matrix4> _boneMatrices;
};

} // namespace Engine
