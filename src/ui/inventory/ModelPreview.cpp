/*
 * Creates a texture of the configured size that the camera draws into and the image shows, then
 * detaches both before destroying it, so neither is left holding a dead texture.
 */
#include "ui/inventory/ModelPreview.h"

#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

using namespace Engine;

DESCRIBE(ModelPreview, FIELDS(_camera, _image, _width, _height))

void ModelPreview::OnCreated() {
    _picture = RenderTexture::Create({.width = _width, .height = _height}, RenderTexture::Depth::Buffer);
    _camera->SetTarget(_picture);
    _image->SetTexture(_picture);
}

void ModelPreview::OnDestroyed() {
    if (_camera) _camera->SetTarget(nullptr);
    if (_image) _image->SetTexture(nullptr);
    if (_picture) Destroy(_picture);
}
