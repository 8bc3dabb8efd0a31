/*
 * Feeds live meshes and off-screen pictures to the interface. A mesh source finds its canvas
 * renderer when created, then hands it the current mesh and material on enabling and at every
 * frame, so a change of either shows at the next frame. The image part keeps a square texture
 * matching the wanted resolution and format, and with an object filter it drives the camera itself
 * from the late frame.
 */
#include "presentation/scene/UiMeshes.h"

#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasMesh.h"
#include "engine/ui/Image.h"

using namespace Engine;

DESCRIBE(UIMeshSource)
DESCRIBE(UIMeshRenderer, FIELDS())
DESCRIBE(UISkinnedMeshRenderer, FIELDS())
DESCRIBE(RenderToImage,
         FIELDS(_rawImages, _resolution, _format, _objectFilter, _alwaysUpdate, _renderLayer, _hideLayer),
         METHODS(SetDirty))

void UIMeshSource::OnCreated() {
    _canvasRenderer = GetComponent<CanvasMesh>();
}

void UIMeshSource::OnDisabled() {
    if (_canvasRenderer) _canvasRenderer->Clear();
}

void UIMeshRenderer::OnCreated() {
    UIMeshSource::OnCreated();
    _meshFilter = _meshRenderer = GetComponent<MeshRenderer>();
}

void UIMeshRenderer::SetMesh() {
    if (!_canvasRenderer || !_meshFilter) return;
    const Ref<Mesh> mesh = _meshFilter->GetMesh();
    _canvasRenderer->SetMesh(mesh ? &mesh->Data() : nullptr);
    _canvasRenderer->SetMaterial(_meshRenderer->SharedMaterial());
}

void UISkinnedMeshRenderer::OnCreated() {
    UIMeshSource::OnCreated();
    _skinnedRenderer = GetComponent<SkinnedMeshRenderer>();
}

void UISkinnedMeshRenderer::SetMesh() {
    if (!_canvasRenderer || !_skinnedRenderer) return;
    // The pose is a local that ends with this call, so the canvas must take what it needs from the
    // pointer before returning.
    const MeshData pose = _skinnedRenderer->Bake();
    _canvasRenderer->SetMesh(&pose);
    _canvasRenderer->SetMaterial(_skinnedRenderer->SharedMaterial());
}

void RenderToImage::SetObjectFilter(std::vector<Ref<SceneObject>> filter) {
    _objectFilter = std::move(filter);
    if (_objectFilter.empty()) return;
    if (!_currentCamera) _currentCamera = GetComponent<Camera>();
    if (_currentCamera) _currentCamera->SetEnabled(false);
}

void RenderToImage::Create() {
    // These copies record what the texture was built with; the late frame compares them with the
    // wanted values to decide on a rebuild.
    _currentResolution = _resolution;
    _currentCamera = GetComponent<Camera>();
    _currentFormat = _format;
    _renderTexture = RenderTexture::Create({.width = _resolution, .height = _resolution, .format = _format},
                                           RenderTexture::Depth::Buffer);
    if (_currentCamera) _currentCamera->SetTarget(_renderTexture);
    for (const Ref<TextureImage> image : _rawImages)
        if (image) image->SetTexture(_renderTexture);
    if (!_objectFilter.empty() && _currentCamera) _currentCamera->SetEnabled(false);
}

void RenderToImage::OnStarted() {
    if (!_rawImages.empty() && _resolution > 0) Create();
}

void RenderToImage::OnLateFrame() {
    // A resolution of 0 makes OnStarted skip the texture. Here it becomes 1, which differs from
    // `_currentResolution` 0, so the texture is made now.
    _resolution = std::max(_resolution, 1);
    if (_rawImages.empty()) return;
    if (_resolution != _currentResolution || _format != _currentFormat) Create();
    if (_objectFilter.empty() || (!_dirty && !_alwaysUpdate)) return;
    // The layer change lasts for one camera pass. Afterwards each object sits on `_hideLayer`,
    // whatever layer it had before.
    for (const Ref<SceneObject> object : _objectFilter)
        if (object) object->SetLayer(_renderLayer);
    if (_currentCamera) _currentCamera->Render();
    for (const Ref<SceneObject> object : _objectFilter)
        if (object) object->SetLayer(_hideLayer);
    _dirty = false;
}

void RenderToImage::OnDestroyed() {
    if (_renderTexture) Destroy(_renderTexture);
}
