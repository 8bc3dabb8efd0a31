/*
 * A set of independent components that push their stored settings into cameras, lights, renderers,
 * shader globals and the environment. Most act once, on creation or start, and do not follow later
 * changes of screen or quality level. The fixed-width camera is the one that works every frame
 * during play; the fog does so only while editing, and the lightmap copy waits to be called.
 */
#include "presentation/scene/SceneSetup.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/system/Application.h"
#include "presentation/quality/QualityDataConfig.h"

#include <cmath>
#include <limits>

using namespace Engine;

DESCRIBE(CameraAspectCorrection::Aspect, FIELDS(aspect, fieldOfView, localPosition))
DESCRIBE(CameraAspectCorrection, FIELDS(targetCamera, aspects))
DESCRIBE(CameraFixedWidth, FIELDS(_size))
DESCRIBE(ChangeLightSettings, FIELDS(_color, _intensity, _shadowStrength))
DESCRIBE(ChangeRenderersSettings, FIELDS(_receiveShadow, _castShadow, _motionVectors))
DESCRIBE(TurnOffStaticShadows, FIELDS(ScenarioObjects))
DESCRIBE(FogConfig, FIELDS(FogStart, FogEnd, FogMaxHeight, FogMinHeight))
DESCRIBE(BackgroundSkybox, OPTIONAL(SkyboxMaterial))
DESCRIBE(QualityCompEnable, FIELDS(_maxQualityIndex, _compToEnable, _objToEnable))
DESCRIBE(LightmapCopier, FIELDS(_copyFrom), METHODS(CopyLightMap))

void CameraAspectCorrection::CalculateAspect() {
    const float ratio = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // Rounded to two decimals to match ratios written that way: 1920 by 1080 gives 1.78.
    const float aspectCalcCurrent = std::nearbyint(ratio * 100) / 100; // halves to even
    std::size_t candidate = 0;
    float minDifference = std::numeric_limits<float>::infinity();
    for (std::size_t index = 0; index < aspects.size(); ++index) {
        const float difference = std::abs(aspects[index].aspect - aspectCalcCurrent);
        minDifference = std::min(difference, minDifference);
        // True for a new minimum and also for an equal one, so of two entries equally near the
        // later wins.
        if (minDifference == difference) candidate = index;
    }
    // With an empty list the candidate 0 is no valid index, so the camera keeps its settings.
    if (aspects.empty() || !targetCamera) return;
    targetCamera->SetFieldOfView(aspects[candidate].fieldOfView);
    targetCamera->GetObject().SetLocalPosition(aspects[candidate].localPosition);
}

void CameraFixedWidth::OnStarted() {
    _camera = GetComponent<Camera>();
    // Zero stands for the field of view the camera has at the start. It must be read here, before
    // OnFrame begins to overwrite it.
    if (_size == 0) _size = _camera->FieldOfView();
}

void CameraFixedWidth::OnFrame() {
    // _size is the field of view on a square screen: 90 becomes 50.625 at 16:9. Worked out every
    // frame, it follows a resized window and replaces a field of view set elsewhere.
    _camera->SetFieldOfView(_size * (static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width())));
}

void ChangeLightSettings::OnCreated() {
    const Ref<Light> light = GetComponent<Light>();
    light->color = _color;
    light->intensity = _intensity;
    light->shadowStrength = _shadowStrength;
}

void ChangeRenderersSettings::OnCreated() {
    // Inactive children are included, so objects switched on later already have the settings.
    for (const Ref<Renderer> renderer : GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // Surfaces read "_ShadowIgnore" to stay in full sun. The renderer draws no motion vectors, on any camera.
        renderer->Overrides().SetFloat("_ShadowIgnore", _receiveShadow ? 0 : 1);
        renderer->SetCastsShadows(_castShadow);
    }
}

void TurnOffStaticShadows::OnStarted() {
    for (const Ref<SceneObject> scenery : ScenarioObjects) {
        if (!scenery) continue;
        // Objects not marked static keep their shadows, even below a listed object.
        for (const Ref<MeshRenderer> renderer : scenery->GetComponentsInChildren<MeshRenderer>(Inactive::Include))
            if (renderer->GetObject().IsStatic()) renderer->SetCastsShadows(false);
    }
}

void FogConfig::OnCreated() {
    Publish();
    // The values stay in the shader globals after the component is gone, so one publication is
    // enough in play. Outside play it stays alive and OnFrame publishes again.
    if (Application::IsPlaying()) Destroy(this);
}

void FogConfig::Publish() const {
    ShaderValues& globals = Shader::Globals();
    globals.SetFloat("_FogStart", FogStart);
    globals.SetFloat("_FogEnd", FogEnd);
    globals.SetFloat("_FogMaxHeight", FogMaxHeight);
    globals.SetFloat("_FogMinHeight", FogMinHeight);
}

void BackgroundSkybox::OnCreated() {
    // The current sky stays when the quality setting asks for the 3D background or no material is
    // given.
    if (Ombrial::GFX::QualityDataConfig::GetQualityParameterBool("Use3DBackgroundScene", "", false) || !SkyboxMaterial)
        return;
    if (const Ref<Environment> environment = Environment::Current()) environment->sky = SkyboxMaterial;
}

void QualityCompEnable::OnCreated() {
    // An exact match, not an upper limit: with an index of 2, level 3 switches everything off just
    // as level 1 does.
    const bool on = Rendering::QualityLevel() == _maxQualityIndex;
    for (const Ref<Component> component : _compToEnable)
        if (component) component->SetEnabled(on);
    for (const Ref<SceneObject> object : _objToEnable)
        if (object) object->SetActive(on);
}

void LightmapCopier::CopyLightMap() {
    // Copies the scale and offset alone; nothing else about the lightmap is passed on.
    if (const Ref<Renderer> own = GetComponent<Renderer>(); own && _copyFrom)
        own->SetLightmapScaleOffset(_copyFrom->LightmapScaleOffset());
}
