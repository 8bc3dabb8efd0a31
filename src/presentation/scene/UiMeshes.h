#pragma once
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class CanvasMesh;
class Mesh;
class MeshRenderer;
class RenderTexture;
class SkinnedMeshRenderer;
class TextureImage;
} // namespace Engine

/// Hands a mesh of its object to the object's `CanvasMesh` each frame, so that the interface draws it in its own
/// order; clears it while disabled.
class UIMeshSource : public Engine::Component {
    ENGINE_COMPONENT(UIMeshSource)

public:
    virtual void SetMesh() = 0;

    void OnCreated() override;
    void OnEnabled() override { SetMesh(); }
    void OnFrame() override { SetMesh(); }
    void OnDisabled() override;

protected:
    Ref<Engine::CanvasMesh> _canvasRenderer;
};

/// Draws the mesh of its object's renderer inside the interface.
class UIMeshRenderer final : public UIMeshSource {
    ENGINE_COMPONENT(UIMeshRenderer)

public:
    void SetMesh() override;
    void OnCreated() override;

private:
    Ref<Engine::MeshRenderer> _meshFilter, _meshRenderer;
};

/// The same for a skinned mesh, in its present pose, so that an animated model moves in the interface too.
class UISkinnedMeshRenderer final : public UIMeshSource {
    ENGINE_COMPONENT(UISkinnedMeshRenderer)

public:
    void SetMesh() override;
    void OnCreated() override;

private:
    Ref<Engine::SkinnedMeshRenderer> _skinnedRenderer;
};

/// Renders chosen objects with the camera of its object into a square texture that interface images show: on
/// demand, when marked dirty, or every frame. The objects sit on `_hideLayer`, which other cameras leave out, except
/// for the moment of drawing.
class RenderToImage final : public Engine::Component {
    ENGINE_COMPONENT(RenderToImage)

public:
    const std::vector<Ref<Engine::SceneObject>>& ObjectFilter() const { return _objectFilter; }
    /// A list with objects switches the camera off, so that it draws only when asked.
    void SetObjectFilter(std::vector<Ref<Engine::SceneObject>> filter);
    void SetDirty() { _dirty = true; }
    void SetImages(std::vector<Ref<Engine::TextureImage>> images) { _rawImages = std::move(images); }
    /// Takes effect at the next late frame.
    void SetResolution(int resolution) { _resolution = resolution; }
    void Create();
    Ref<Engine::RenderTexture> Texture() const { return _renderTexture; }

    void OnStarted() override;
    void OnEnabled() override { _dirty = true; }
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    std::vector<Ref<Engine::TextureImage>> _rawImages;
    int _resolution = 256;
    Engine::TextureFormat _format = Engine::TextureFormat::Rgba8;
    std::vector<Ref<Engine::SceneObject>> _objectFilter;
    bool _alwaysUpdate = true;
    int _renderLayer = 0, _hideLayer = 0;

    Ref<Engine::RenderTexture> _renderTexture;
    int _currentResolution = 0;
    Ref<Engine::Camera> _currentCamera;
    Engine::TextureFormat _currentFormat = Engine::TextureFormat::Rgba8;
    bool _dirty = false;
};
