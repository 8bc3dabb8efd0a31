#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {
class Texture;
}

namespace Ombrial::GFX {

/// Publishes a map of the ambient light inside its object's unit cube.
class VolumetricProbe final : public Engine::Component {
    ENGINE_COMPONENT(VolumetricProbe)

public:
    enum class ProbeSamplingMode { Constant = 0, Average = 1, Directional = 2 };
    enum class IrradianceTextureSamplingMode { Constant = 0, Flat = 1, Mipmaps = 2 };

    static void InitializeOnGameLoadMethod();
    static ProbeSamplingMode samplingMode();
    static IrradianceTextureSamplingMode irradianceTexturesamplingMode();

    void UploadVolumetricProbeInformation() const;

    void OnStarted() override { UploadVolumetricProbeInformation(); }

    /// These two record how the map was made; nothing reads them.
    int resolution = 32;
    LayerMask cullingMask;

    Ref<Engine::Texture> volumetricMap;
    /// A cube texture.
    Ref<Engine::Texture> reflectionNoise;
    Color fallbackEnvironmentColor = Color::Grey;

private:
    static void OnQualityUpdate();
};

} // namespace Ombrial::GFX
