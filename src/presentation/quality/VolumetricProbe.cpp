/*
 * Selects global shader keywords for two sampling modes from the quality parameters, and publishes
 * a probe's textures, matrix and fallback colour as global shader values. The two halves run
 * apart: the static handler follows OnQualityUpdate, while an instance uploads its values when it
 * starts. The global names are the same for each probe, so a later upload replaces an earlier one.
 */
#include "presentation/quality/VolumetricProbe.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "presentation/quality/QualityDataConfig.h"

namespace Ombrial::GFX {

DESCRIBE(VolumetricProbe, FIELDS(resolution, cullingMask, fallbackEnvironmentColor),
         OPTIONAL(volumetricMap, reflectionNoise), MARKED("PowerOfTwo:8:256", resolution))

namespace {

constexpr std::string_view Identifier = "Vexlo.GFX.VolumetricProbes";
// A keyword's position is the number of its mode, so the order must match ProbeSamplingMode.
constexpr std::array ProbeKeywords{"VOLUMETRIC_PROBES_SAMPLE_MODE_CONSTANT", "VOLUMETRIC_PROBES_SAMPLE_MODE_L0",
                                   "VOLUMETRIC_PROBES_SAMPLE_MODE_L1"};
constexpr std::array IrradianceKeywords{"CUBE_MAP_SAMPLE_MODE_CONSTANT", "CUBE_MAP_SAMPLE_MODE_FLAT",
                                        "CUBE_MAP_SAMPLE_MODE_LOD"};

/// An unknown mode leaves the group as it was.
void SelectKeyword(std::span<const char* const> group, int mode) {
    if (mode < 0 || mode >= std::ssize(group)) return;
    // Mode 1 turns the second keyword on and the other two off.
    for (int index = 0; const char* keyword : group) Engine::Shader::Globals().SetKeyword(keyword, index++ == mode);
}

} // namespace

void VolumetricProbe::InitializeOnGameLoadMethod() {
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
    Log::Info("System registered to quality update: Volumetric Probe");
}

VolumetricProbe::ProbeSamplingMode VolumetricProbe::samplingMode() {
    // The listed number is not limited to the named modes here; SelectKeyword does the range
    // check.
    return ProbeSamplingMode{
        QualityDataConfig::GetQualityParameterInt("Vexlo.GFX.VolumetricProbeSamplingMode", Identifier, 0)};
}

VolumetricProbe::IrradianceTextureSamplingMode VolumetricProbe::irradianceTexturesamplingMode() {
    return IrradianceTextureSamplingMode{
        QualityDataConfig::GetQualityParameterInt("Vexlo.GFX.IrradianceTextureSamplingMode", Identifier, 0)};
}

void VolumetricProbe::OnQualityUpdate() {
    SelectKeyword(ProbeKeywords, static_cast<int>(samplingMode()));
    SelectKeyword(IrradianceKeywords, static_cast<int>(irradianceTexturesamplingMode()));
}

void VolumetricProbe::UploadVolumetricProbeInformation() const {
    Engine::ShaderValues& globals = Engine::Shader::Globals();
    globals.SetTexture("_volumetricProbeMap", volumetricMap);
    // This is the matrix of the moment: after the object is moved or scaled, shaders see its new
    // place only once it is uploaded again.
    globals.SetMatrix("_volumetricProbeProjection", GetObject().WorldToLocal());
    globals.SetTexture("_highFrequencyIrradiance", reflectionNoise);
    globals.SetColor("_fallbackEnvironmentColor", fallbackEnvironmentColor);
}

} // namespace Ombrial::GFX
