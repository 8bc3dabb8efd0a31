/*
 * Connects three systems to the quality update and turns the current tier's parameters into
 * renderer settings. Each InitializeOnGameLoadMethod adds a static handler to OnQualityUpdate;
 * when the event is raised, the engine controller sets the renderer's level and UberQuality
 * switches global shader keywords, while the template's handler does nothing. Values are looked up
 * again at each call rather than stored here.
 */
#include "presentation/quality/QualitySystems.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/Rendering.h"
#include "engine/render/Shader.h"
#include "presentation/quality/QualityDataConfig.h"

#include <bit>

namespace Ombrial::GFX {

// Only their static halves run, so no scene carries them.
DESCRIBE(QualitySystemTemplate, ADDED_BY_CODE)
DESCRIBE(EngineQualityController, ADDED_BY_CODE)
DESCRIBE(UberQuality, ADDED_BY_CODE)

namespace {

constexpr std::string_view TemplateIdentifier = "Vexlo.GFX.TemplateQuualitySystem";
constexpr int DefaultResolution = 256;

} // namespace

int SupportedResolution(int size) {
    // A power of two has exactly one bit set. The range check comes first, so a negative size
    // never reaches the cast to unsigned. 512 comes back as 512, while 300 and 4096 both give 256.
    return size >= 128 && size <= 2048 && std::has_single_bit(static_cast<unsigned>(size)) ? size : DefaultResolution;
}

void QualitySystemTemplate::InitializeOnGameLoadMethod() {
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
    Log::Info("System registered to quality update: Quality Scalable Template");
}

bool QualitySystemTemplate::boolQualityParameter() {
    return QualityDataConfig::GetQualityParameterBool("Vexlo.GFX.BoolQualityParameter", TemplateIdentifier, true);
}

int QualitySystemTemplate::intQualityParameter() {
    const int size = QualityDataConfig::GetQualityParameterInt("Vexlo.GFX.IntQualityParameter", TemplateIdentifier,
                                                               DefaultResolution);
    Log::Info("SHADO PROBA RESOLUTION: {}", size);
    return SupportedResolution(size);
}

void QualitySystemTemplate::OnEnabled() {
    // OnDisabled passes the same object and method to Remove, so the two calls must be changed
    // together.
    QualityDataConfig::OnQualityUpdate.Add(this, &QualitySystemTemplate::OnQualityUpdateInstance);
}

void QualitySystemTemplate::OnDisabled() {
    QualityDataConfig::OnQualityUpdate.Remove(this, &QualitySystemTemplate::OnQualityUpdateInstance);
}

void EngineQualityController::InitializeOnGameLoadMethod() {
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
    Log::Info("System registered to quality update: Engine Quality Controller");
}

int EngineQualityController::engineQualityLevel() {
    const int level = QualityDataConfig::GetQualityParameterInt("Vexlo.GFX.EngineQualityTier",
                                                                "Vexlo.GFX.EngineQualityController", 0);
    // A listed -1 becomes 0, and a number above HighestQualityLevel becomes that level.
    return std::clamp(level, 0, Engine::Rendering::HighestQualityLevel);
}

void EngineQualityController::OnQualityUpdate() {
    Engine::Rendering::SetQualityLevel(engineQualityLevel());
}

void UberQuality::InitializeOnGameLoadMethod() {
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
    Log::Info("System registered to quality update: Uber Quality");
}

int UberQuality::uberQualityTier() {
    const int tier = QualityDataConfig::GetQualityParameterInt("Vexlo.GFX.UberQualityTier", "Vexlo.GFX.UberPBR", 0);
    // Five keywords make 4 the highest index, so a listed tier of 7 selects QUALITY_4. The limit
    // also keeps `at` in OnQualityUpdate from throwing.
    return std::clamp<int>(tier, 0, qualityTierKeywords.size() - 1);
}

void UberQuality::OnQualityUpdate() {
    // Clears the whole group first, since the keyword of the earlier tier would otherwise stay on
    // beside the new one.
    for (const char* keyword : qualityTierKeywords) Engine::Shader::Globals().SetKeyword(keyword, false);
    Engine::Shader::Globals().SetKeyword(qualityTierKeywords.at(uberQualityTier()), true);
}

} // namespace Ombrial::GFX
