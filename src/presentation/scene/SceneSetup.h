#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

// Components that set a scene up once, to the screen, the quality level or a designer's choice.

namespace Engine {
class Camera;
class Material;
class Renderer;
} // namespace Engine

/// Picks the field of view and camera place written for the aspect ratio nearest the screen's, when created.
class CameraAspectCorrection final : public Engine::Component {
    ENGINE_COMPONENT(CameraAspectCorrection)

public:
    struct Aspect {
        DESCRIBED(Aspect)

        /// Width over height.
        float aspect = 1;
        float fieldOfView = 60;
        Vector3 localPosition;
    };

    void CalculateAspect();
    void SetTargetCamera(Ref<Engine::Camera> camera) { targetCamera = camera; }
    void OnCreated() override { CalculateAspect(); }

private:
    Ref<Engine::Camera> targetCamera;
    std::vector<Aspect> aspects;
};

/// Keeps the horizontal reach of its camera whatever the screen's shape.
class CameraFixedWidth final : public Engine::Component {
    ENGINE_COMPONENT(CameraFixedWidth)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    float _size = 0;
    Ref<Engine::Camera> _camera;
};

/// Gives the light of its object another colour, strength and shadow strength.
class ChangeLightSettings final : public Engine::Component {
    ENGINE_COMPONENT(ChangeLightSettings)

public:
    void OnCreated() override;

private:
    Color _color = Color::White;
    float _intensity = 1, _shadowStrength = 1;
};

/// Sets how every renderer below its object takes and casts shadows.
class ChangeRenderersSettings final : public Engine::Component {
    ENGINE_COMPONENT(ChangeRenderersSettings)

public:
    void OnCreated() override;

private:
    bool _receiveShadow = true, _castShadow = true, _motionVectors = true;
};

/// Stops the static meshes below some objects from casting shadows.
class TurnOffStaticShadows final : public Engine::Component {
    ENGINE_COMPONENT(TurnOffStaticShadows)

public:
    void OnStarted() override;

private:
    std::vector<Ref<Engine::SceneObject>> ScenarioObjects;
};

/// The height fog's reach, published once; while editing it follows every change.
class FogConfig final : public Engine::Component {
    ENGINE_COMPONENT(FogConfig)

public:
    void OnCreated() override;
    void OnFrame() override { Publish(); }

private:
    void Publish() const;

    float FogStart = 10, FogEnd = 200, FogMaxHeight = 40, FogMinHeight = 0;
};

/// A flat sky for the tiers that show no 3D background.
class BackgroundSkybox final : public Engine::Component {
    ENGINE_COMPONENT(BackgroundSkybox)

public:
    void OnCreated() override;

private:
    Ref<Engine::Material> SkyboxMaterial;
};

/// Switches components and objects on at one engine quality level only, and off at every other, when created.
class QualityCompEnable final : public Engine::Component {
    ENGINE_COMPONENT(QualityCompEnable)

public:
    void SetObjects(std::vector<Ref<Engine::SceneObject>> objects) { _objToEnable = std::move(objects); }
    void OnCreated() override;

private:
    int _maxQualityIndex = 0;
    std::vector<Ref<Engine::Component>> _compToEnable;
    std::vector<Ref<Engine::SceneObject>> _objToEnable;
};

/// Gives its renderer the lightmap place of another, on request while editing.
class LightmapCopier final : public Engine::Component {
    ENGINE_COMPONENT(LightmapCopier)

public:
    void CopyLightMap();

private:
    Ref<Engine::Renderer> _copyFrom;
};
