/*
 * Works out which sun, lamps, ambient colours and fog a view gets, and writes them into the view's
 * shader values. `OfScene` fills a `SceneLight` from the enabled lights, drawing the shadow map on
 * the way if its inputs have changed; `Apply` then copies the result out and measures nothing.
 * There is one shadow map, with a record of the inputs it was last drawn from. `BeginFrame` puts
 * moving shadows out of date, so it has to come before a frame's first `OfScene`.
 */
#include "engine/render/Lighting.h"

#include "engine/render/BuiltIn.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawing.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatches.h"

#include <algorithm>

namespace Engine::Lighting {
namespace {

constexpr int MovingShadowsLevel = 2;
constexpr int SoftShadowsLevel = 3;
constexpr int ShadowMapSize = 2048;
constexpr float ShadowHeadroom = 6;
// Follows the size of the array in `SceneLight`, so `MeasureLamps` cannot write past its end.
constexpr size_t MostLamps = std::tuple_size_v<decltype(SceneLight::lampPlaces)>;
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

// Starts at 1 because 0 in `ShadowInputs` means that moving things are left out.
int frame = 1;
ShadowInputs drawnShadows;
bool anyShadowCasters = false;

RenderTexture& ShadowMap() {
    static RenderTexture map({ShadowMapSize, ShadowMapSize, TextureFormat::ShallowDepth, TextureFilter::Comparison});
    return map;
}

// Batched renderers come in through `StaticBatches`, so the loop passes over them, or they would
// be drawn twice. The frustum is the sun's, because a thing out of the viewer's sight can still
// cast a shadow into it.
DrawList ShadowCasters(const View& sunView, Vector3 eye) {
    DrawList list;
    StaticBatches::Submit(sunView, StaticBatches::Pick::ShadowCasters, list);
    for (Renderer* renderer : Renderer::All()) {
        const SceneObject& object = renderer->GetObject();
        if (renderer->IsBatched() || !renderer->CastsShadows() || !sunView.layers.Contains(object.Layer())) continue;
        // Below the moving-shadows level only static objects pass, which is what allows the map to
        // be kept from frame to frame.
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
        // Texels 1 to 2046 of 0 to 2047 can be written, so a caster that crosses the edge of the
        // box leaves no depth in the outermost ones.
        item.scissor = PixelRect{1, 1, ShadowMapSize - 2, ShadowMapSize - 2}; // a clear border
        Drawing::Draw(item, 0);
    }
}

/// One box around the whole arena: it never swims as the camera moves, and static shadows need drawing only once.
/// Whether anything casts a shadow.
bool MeasureShadows(const Light& sun, const View& view, SceneLight& light) {
    // With a range of 40 and a forward y of -0.5, the box reaches 40 to each side but 40 * 0.5 + 6
    // = 26 up and down.
    const float reach = sun.range;
    // A low sun sees the ground foreshortened; fitting the box to that keeps long shadows from turning ragged.
    const float rise = std::min(reach, reach * std::abs(sun.GetObject().Forward().y) + ShadowHeadroom);
    View sunView(View::LookingFrom(sun.GetObject().Position(), sun.GetObject().Rotation()),
                 Matrix4::Orthographic(-reach, reach, -rise, rise, -3 * reach, 3 * reach));
    // What the main camera does not show, such as the arms of a first-person view, casts no shadow into it.
    const Ref<Camera> main = Camera::Main();
    sunView.layers = sun.layers & (main ? main->CullingMask() : LayerMask::All);

    // Nothing of the view itself is in here, so views lit by the same sun can share one drawing
    // within a frame.
    const ShadowInputs inputs{sunView.viewProjection, sunView.layers, StaticBatches::Version(),
                              HasMovingShadows() ? frame : 0, ShadowMap().OnDevice()};
    // The new inputs are stored either way. If they match the old, the map and `anyShadowCasters`
    // both stand. If nothing casts, the map is left undrawn, and the false result turns the sun's
    // shadows off.
    if (std::exchange(drawnShadows, inputs) != inputs) {
        const DrawList casters = ShadowCasters(sunView, view.eye);
        anyShadowCasters = !casters.empty();
        if (anyShadowCasters) DrawShadowMap(sunView, casters);
    }

    // Halves and shifts each axis: clip -1 becomes 0, and 1 stays 1.
    const Matrix4 clipToMap = Matrix4::Compose(Vector3::One / 2, Quaternion::Identity, Vector3::One / 2);
    light.shadowsSet = true;
    light.shadowStrength = std::clamp(sun.shadowStrength, 0.0f, 1.0f);
    light.worldToShadow = clipToMap * sunView.viewProjection;
    // One texel as a fraction of the map, then its width in world units: a range of 40 gives 80 /
    // 2048, about 0.04.
    light.shadowTexel = {1.0f / ShadowMapSize, 2 * reach / ShadowMapSize};
    light.softShadows = Rendering::QualityLevel() >= SoftShadowsLevel;
    return anyShadowCasters;
}

void MeasureSun(Vector3 direction, Color color, bool shadows, SceneLight& light) {
    light.sunDirection = direction.Normalized();
    light.sunColor = color;
    light.sunShadows = shadows;
}

void MeasureEnvironment(const Environment& environment, SceneLight& light) {
    light.ambientSky = environment.ambientSky;
    light.ambientHorizon = environment.ambientHorizon;
    light.ambientGround = environment.ambientGround;
    light.fogColor = environment.fogColor;
    // Makes fog a line over distance, slope * distance + offset. A start of 20, an end of 100 and
    // an amount of 0.8 give 0.01 and -0.2: 0 at 20 and 0.8 at 100. The floor of 0.01 keeps the
    // divisor positive when the end is not beyond the start.
    const float slope = environment.fogAmount / std::max(environment.fogEnd - environment.fogStart, 0.01f);
    light.fogRange = {slope, -slope * environment.fogStart, environment.fogAmount};
}

void MeasureLamps(std::vector<const Light*> lamps, Vector3 eye, SceneLight& light) {
    std::ranges::sort(lamps, {},
                      [&](const Light* lamp) { return Vector3::Distance(lamp->GetObject().Position(), eye); });
    lamps.resize(std::min(lamps.size(), MostLamps));
    for (size_t index = 0; const Light* lamp : lamps) {
        // The fourth number is one over the range squared, 0.01 for a range of 10, so a squared
        // distance times it reaches 1 at the range.
        light.lampPlaces[index] = Vector4::From(lamp->GetObject().Position(), 1 / (lamp->range * lamp->range));
        light.lampColors[index++] = (lamp->color * lamp->intensity).ToVector();
    }
    light.lampCount = static_cast<int>(lamps.size());
}

} // namespace

bool HasMovingShadows() {
    return Rendering::QualityLevel() >= MovingShadowsLevel;
}

void BeginFrame() {
    ++frame;
}

SceneLight OfScene(const View& view) {
    const Light* sun = nullptr;
    std::vector<const Light*> lamps;
    // Lights come in the order enabled, so a later sun replaces an earlier one. Lamps out of view
    // are dropped here, before the nearest are picked, so they take up no place.
    for (const Light* light : Light::All()) {
        if ((light->layers & view.layers).bits == 0) continue;
        if (light->kind == LightKind::Sun)
            sun = light;
        else if (view.frustum.Touches({light->GetObject().Position(), Vector3::One * light->range}))
            lamps.push_back(light);
    }
    SceneLight light;
    if (sun)
        MeasureSun(-sun->GetObject().Forward(), sun->color * sun->intensity,
                   sun->castsShadows && MeasureShadows(*sun, view, light), light);
    else
        MeasureSun(DefaultSunDirection, DefaultSunColor, false, light);
    MeasureLamps(std::move(lamps), view.eye, light);

    const Ref<Environment> environment = Environment::Current();
    if (environment)
        MeasureEnvironment(*environment, light);
    else
        MeasureEnvironment(Environment{}, light);
    return light;
}

void Apply(const SceneLight& light) {
    ShaderValues& values = Drawing::ViewValues();
    if (light.shadowsSet) {
        values.SetTexture(ShadowMapName, ShadowMap());
        values.SetFloat(ShadowStrengthName, light.shadowStrength);
        values.SetMatrix(WorldToShadowName, light.worldToShadow);
        values.SetVector(ShadowTexelName, light.shadowTexel);
        values.SetKeyword(SoftShadowsKeyword, light.softShadows);
    }
    values.SetVector(SunDirectionName, Vector4::From(light.sunDirection, 0));
    values.SetColor(SunColorName, light.sunColor);
    values.SetKeyword(SunShadowsKeyword, light.sunShadows);
    values.SetInt(LampCountName, light.lampCount);
    values.SetVectors(LampPlacesName, light.lampPlaces);
    values.SetVectors(LampColorsName, light.lampColors);
    values.SetColor(AmbientSkyName, light.ambientSky);
    values.SetColor(AmbientHorizonName, light.ambientHorizon);
    values.SetColor(AmbientGroundName, light.ambientGround);
    values.SetColor(FogColorName, light.fogColor);
    values.SetVector(FogRangeName, light.fogRange);
}

void ApplyStudio(const View& view) {
    SceneLight light;
    // The direction points towards the light: above, to the left of and behind the viewer. Its
    // length does not matter, as `MeasureSun` normalises it.
    MeasureSun(view.up * 0.7f - view.right * 0.55f - view.forward * 0.5f, DefaultSunColor, false, light);
    MeasureLamps({}, view.eye, light);
    MeasureEnvironment(Environment{}, light);
    Apply(light);
}

} // namespace Engine::Lighting
