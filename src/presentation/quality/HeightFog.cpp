/*
 * Copies one fog component's settings into shader globals, so one fog at a time is in effect. The
 * values go out when a fog is enabled or the quality is updated, provided the tier has fog; the
 * keyword follows the tier alone. When a fog is disabled on such a tier, another enabled one
 * writes its own values over them.
 */
#include "presentation/quality/HeightFog.h"

#include "base/Fields.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scenes.h"
#include "presentation/quality/QualityDataConfig.h"

namespace Ombrial::GFX {

DESCRIBE(HeightFog, FIELDS(colorUp, startColorDistance, colorDown, endColorDistance, height, ramp, start, density,
                           fogClamp, fogAbsorption))

void HeightFog::InitializeOnGameLoadMethod() {
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
}

bool HeightFog::heightFogEnabled() {
    return QualityDataConfig::GetQualityParameterBool("HeightFog", "Vexlo.GFX.HeightFog", false);
}

void HeightFog::OnQualityUpdate() {
    const bool enabled = heightFogEnabled();
    Engine::Shader::Globals().SetKeyword("HEIGHT_FOG_GLOBAL_ON", enabled);
    if (!enabled) return;
    // Fog that was enabled on a tier without any has not handed its values over yet.
    for (const Ref<HeightFog> fog : Engine::Scenes::FindComponents<HeightFog>())
        if (fog->Enabled()) fog->UpdateFog();
}

void HeightFog::OnEnabled() {
    if (heightFogEnabled()) UpdateFog();
}

void HeightFog::OnDisabled() {
    if (!heightFogEnabled()) return;
    for (const Ref<HeightFog> fog : Engine::Scenes::FindComponents<HeightFog>())
        if (fog != this && fog->Enabled()) return fog->UpdateFog();
    // The shaders keep the mist on as long as the tier has it, so it is thinned to nothing.
    Engine::ShaderValues& globals = Engine::Shader::Globals();
    globals.SetFloat("_heightFogDensity", 0);
    globals.SetFloat("_fogClamp", 0);
}

void HeightFog::UpdateFog() const {
    Engine::ShaderValues& globals = Engine::Shader::Globals();
    globals.SetColor("_dualColorFogColorUp", colorUp);
    globals.SetColor("_dualColorFogColorDown", colorDown);
    // With these, `_a` * y + `_b` equals ramp * (height - y): for height 2 and ramp 0.5 it is 0 at
    // y = 2 and 1 at y = 0. `ramp` must not be 0, as `_ia` is its reciprocal.
    globals.SetFloat("_a", -ramp);
    globals.SetFloat("_ia", 1 / ramp);
    globals.SetFloat("_b", height * ramp);
    globals.SetFloat("_heightFogDensity", density);
    globals.SetFloat("_depthFogStart", start);
    globals.SetFloat("_colorStart", startColorDistance);
    // The two distances have to differ, or this divides by zero.
    globals.SetFloat("_iColorEndStart", 1 / (endColorDistance - startColorDistance));
    globals.SetFloat("_fogClamp", fogClamp);
    globals.SetFloat("_fogAbsorption", fogAbsorption);
}

} // namespace Ombrial::GFX
