#include "engine/render/Lighting.h"

#include "engine/render/BuiltIn.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawing.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatches.h"

namespace Engine::Lighting {
namespace {

constexpr int MovingShadowsLevel = 2;
constexpr int SoftShadowsLevel = 3;
constexpr int ShadowMapSize = 2048;
constexpr float ShadowHeadroom = 6;
constexpr size_t MostLamps = 4;
constexpr Color DefaultSunColor{0.55f, 0.5f, 0.38f};
constexpr Vector3 DefaultSunDirection{0.4f, 0.75f, -0.5f};

// The values that lighting sets on every view, named once rather than looked up from their text each frame.
const ShaderName ShadowMapName = "uShadowMap", ShadowStrengthName = "uShadowStrength",
                 WorldToShadowName = "uWorldToShadow", ShadowTexelName = "uShadowTexel";
const ShaderName SunDirectionName = "uSunDirection", SunColorName = "uSunColor";
const ShaderName SoftShadowsKeyword = "SOFT_SHADOWS", SunShadowsKeyword = "SUN_SHADOWS";
const ShaderName AmbientSkyName = "uAmbientSky", AmbientHorizonName = "uAmbientHorizon",
                 AmbientGroundName = "uAmbientGround", FogColorName = "uFogColor", FogRangeName = "uFogRange";
const ShaderName LampCountName = "uLampCount", LampPlacesName = "uLampPlaces", LampColorsName = "uLampColors";

/// All that the shadow map depends on.
struct ShadowInputs {
    Matrix4 viewProjection;
    LayerMask layers;
    int staticVersion = 0;
    /// Stays 0 while only static things cast shadows.
    int frame = 0;
    DeviceId texture = 0;

    bool operator==(const ShadowInputs&) const = default;
};

int frame = 1;
ShadowInputs drawnShadows;
bool anyShadowCasters = false;

RenderTexture& ShadowMap() {
    static RenderTexture map({ShadowMapSize, ShadowMapSize, TextureFormat::ShallowDepth, TextureFilter::Comparison});
    return map;
}

DrawList ShadowCasters(const View& sunView, Vector3 eye) {
    DrawList list;
    StaticBatches::Submit(sunView, StaticBatches::Pick::ShadowCasters, list);
    for (Renderer* renderer : Renderer::All()) {
        const SceneObject& object = renderer->GetObject();
        if (renderer->IsBatched() || !renderer->CastsShadows() || !sunView.layers.Contains(object.Layer())) continue;
        if (!(object.IsStatic() || HasMovingShadows()) || !dynamic_cast<MeshRenderer*>(renderer)) continue;
        if (!renderer->IsInDetailRange(eye)) continue;
        if (const Bounds bounds = renderer->WorldBounds(); sunView.frustum.Touches(bounds))
            renderer->SubmitMeasured(sunView, bounds, list);
    }
    std::erase_if(list, [](const DrawItem& item) {
        return item.queue != RenderQueue::Scenery && item.queue != RenderQueue::Opaque;
    });
    return list;
}

void DrawShadowMap(const View& sunView, const DrawList& casters) {
    const Drawing::Interlude interlude;
    Drawing::SetTarget({ShadowMap()});
    Drawing::Clear(std::nullopt);
    Drawing::SetView(sunView);
    for (DrawItem item : casters) {
        item.material = BuiltIn::FindMaterial("depth").Get();
        item.scissor = PixelRect{1, 1, ShadowMapSize - 2, ShadowMapSize - 2}; // a clear border
        Drawing::Draw(item, 0);
    }
}

/// One box around the whole arena: it never swims as the camera moves, and static shadows need drawing only once.
bool ApplyShadows(const Light& sun, const View& view) {
    const float reach = sun.range;
    // A low sun sees the ground foreshortened; fitting the box to that keeps long shadows from turning ragged.
    const float rise = std::min(reach, reach * std::abs(sun.GetObject().Forward().y) + ShadowHeadroom);
    View sunView(View::LookingFrom(sun.GetObject().Position(), sun.GetObject().Rotation()),
                 Matrix4::Orthographic(-reach, reach, -rise, rise, -3 * reach, 3 * reach));
    // What the main camera does not show, such as the arms of a first-person view, casts no shadow into it.
    const Ref<Camera> main = Camera::Main();
    sunView.layers = sun.layers & (main ? main->CullingMask() : LayerMask::All);

    const ShadowInputs inputs{sunView.viewProjection, sunView.layers, StaticBatches::Version(),
                              HasMovingShadows() ? frame : 0, ShadowMap().OnDevice()};
    if (std::exchange(drawnShadows, inputs) != inputs) {
        const DrawList casters = ShadowCasters(sunView, view.eye);
        anyShadowCasters = !casters.empty();
        if (anyShadowCasters) DrawShadowMap(sunView, casters);
    }

    const Matrix4 clipToMap = Matrix4::Compose(Vector3::One / 2, Quaternion::Identity, Vector3::One / 2);
    ShaderValues& values = Drawing::ViewValues();
    values.SetTexture(ShadowMapName, ShadowMap());
    values.SetFloat(ShadowStrengthName, std::clamp(sun.shadowStrength, 0.0f, 1.0f));
    values.SetMatrix(WorldToShadowName, clipToMap * sunView.viewProjection);
    values.SetVector(ShadowTexelName, {1.0f / ShadowMapSize, 2 * reach / ShadowMapSize});
    values.SetKeyword(SoftShadowsKeyword, Rendering::QualityLevel() >= SoftShadowsLevel);
    return anyShadowCasters;
}

void ApplySun(Vector3 direction, Color color, bool shadows) {
    ShaderValues& values = Drawing::ViewValues();
    values.SetVector(SunDirectionName, Vector4::From(direction.Normalized(), 0));
    values.SetColor(SunColorName, color);
    values.SetKeyword(SunShadowsKeyword, shadows);
}

void ApplyEnvironment(const Environment& environment) {
    ShaderValues& values = Drawing::ViewValues();
    values.SetColor(AmbientSkyName, environment.ambientSky);
    values.SetColor(AmbientHorizonName, environment.ambientHorizon);
    values.SetColor(AmbientGroundName, environment.ambientGround);
    values.SetColor(FogColorName, environment.fogColor);
    const float slope = environment.fogAmount / std::max(environment.fogEnd - environment.fogStart, 0.01f);
    values.SetVector(FogRangeName, {slope, -slope * environment.fogStart, environment.fogAmount});
}

void ApplyLamps(std::vector<const Light*> lamps, Vector3 eye) {
    std::ranges::sort(lamps, {},
                      [&](const Light* lamp) { return Vector3::Distance(lamp->GetObject().Position(), eye); });
    lamps.resize(std::min(lamps.size(), MostLamps));
    std::array<Vector4, MostLamps> places{}, colors{};
    for (size_t index = 0; const Light* lamp : lamps) {
        places[index] = Vector4::From(lamp->GetObject().Position(), 1 / (lamp->range * lamp->range));
        colors[index++] = (lamp->color * lamp->intensity).ToVector();
    }
    ShaderValues& values = Drawing::ViewValues();
    values.SetInt(LampCountName, static_cast<int>(lamps.size()));
    values.SetVectors(LampPlacesName, places);
    values.SetVectors(LampColorsName, colors);
}

} // namespace

bool HasMovingShadows() {
    return Rendering::QualityLevel() >= MovingShadowsLevel;
}

void BeginFrame() {
    ++frame;
}

void ApplyScene(const View& view) {
    const Light* sun = nullptr;
    std::vector<const Light*> lamps;
    for (const Light* light : Light::All()) {
        if ((light->layers & view.layers).bits == 0) continue;
        if (light->kind == LightKind::Sun)
            sun = light;
        else if (view.frustum.Touches({light->GetObject().Position(), Vector3::One * light->range}))
            lamps.push_back(light);
    }
    if (sun)
        ApplySun(-sun->GetObject().Forward(), sun->color * sun->intensity,
                 sun->castsShadows && ApplyShadows(*sun, view));
    else
        ApplySun(DefaultSunDirection, DefaultSunColor, false);
    ApplyLamps(std::move(lamps), view.eye);

    const Ref<Environment> environment = Environment::Current();
    if (environment)
        ApplyEnvironment(*environment);
    else
        ApplyEnvironment(Environment{});
}

void ApplyStudio(const View& view) {
    ApplySun(view.up * 0.7f - view.right * 0.55f - view.forward * 0.5f, DefaultSunColor, false);
    ApplyLamps({}, view.eye);
    ApplyEnvironment(Environment{});
}

} // namespace Engine::Lighting
