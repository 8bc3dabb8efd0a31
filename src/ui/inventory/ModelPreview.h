#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class RenderTexture;
class TextureImage;
} // namespace Engine

/// Shows in the interface what a camera of the menu sees of the preview models: the camera draws into a picture
/// of its own, which an image on the screen shows.
class ModelPreview final : public Engine::Component {
    ENGINE_COMPONENT(ModelPreview)

public:
    /// What the preview stages' cameras see, unless a stage names another.
    static constexpr int Layer = 8;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Ref<Engine::Camera> _camera;
    Ref<Engine::TextureImage> _image;
    /// Pixels.
    int _width = 1024, _height = 1024;

    Ref<Engine::RenderTexture> _picture;
};
