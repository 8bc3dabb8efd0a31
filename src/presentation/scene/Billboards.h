#pragma once
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class SpriteRenderer;
} // namespace Engine

/// Keeps its object looking the way the camera looks, and if asked at one size on the screen.
class Billboard final : public Engine::Component {
    ENGINE_COMPONENT(Billboard)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    bool _constantScreenSize = false;
    float _screenSize = 0.05f, _minSize = 0, _maxSize = 100;
    Ref<Engine::Camera> _camera;
    float _initialSize = 1;
};

namespace Ombrial::GFX {

/// A blob shadow made of a flat sprite kept on the ground under its casters, turned with the first one, shrinking and
/// fading as they rise: a shadow that costs one quad. Named apart from the engine's own `BlobShadow` renderer, which
/// scenes name without its namespace.
class SpriteBlobShadow final : public Engine::Component {
    ENGINE_COMPONENT(SpriteBlobShadow)

public:
    void SetCasters(Ref<Engine::SpriteRenderer> sprite, std::vector<Ref<Engine::SceneObject>> objects) {
        renderer = sprite;
        casters = std::move(objects);
    }
    void StoreInitialValues();
    void UpdatePosition();

    void OnStarted() override { StoreInitialValues(); }
    void OnLateFrame() override;

private:
    bool updateWhenOffscreen = true;
    Ref<Engine::SpriteRenderer> renderer;
    std::vector<Ref<Engine::SceneObject>> casters;
    Vector3 casterForwardDirection = Vector3::Forward;
    Curve behaviourCurve = Curve::Linear(0, 1, 1, 0);

    Vector3 initialPosition, initialScale;
    Color initialColor;
    float evaluation = 1;
};

} // namespace Ombrial::GFX
