#pragma once
#include "engine/scene/Component.h"

#include <array>

namespace Engine {
class Mesh;
class MeshRenderer;
} // namespace Engine

/// Gives a sky object an octahedron whose texture coordinates fold the sphere of directions into one square: the
/// upper half fills the diamond in the middle, the lower half the four corners.
class OctSky final : public Engine::Component {
    ENGINE_COMPONENT(OctSky)

public:
    /// A new mesh at every call.
    static Ref<Engine::Mesh> GenerateSkyOctahedronMesh();

    /// A mesh that is already there stays.
    void OnStarted() override;

private:
    Ref<Engine::MeshRenderer> filter;
};

/// A material's index of refraction, and its reflectance when light meets it head-on through air.
struct IndexOfRefraction {
    DESCRIBED(IndexOfRefraction)

    IndexOfRefraction() = default;
    IndexOfRefraction(std::string newMaterialName, float newIOR);

    static float GetWorldF0(float inputIOR);

    std::string materialName;
    float IOR = 1;
    float f0 = 0;

    /// Air's.
    static constexpr float bworldIOR = 1.00029f;
    static const std::vector<IndexOfRefraction> relevantMaterials;
    static const std::vector<std::string> materialNames;
};

/// Publishes brightness, contrast, saturation and a hue turn as the matrix "_colorCorrection" that surfaces apply to
/// their paint, every frame.
class ColorCorrection final : public Engine::Component {
    ENGINE_COMPONENT(ColorCorrection)

public:
    static constexpr bool ForDrawing = true;
    /// Hue first, then saturation, contrast about mid-grey, and brightness, for colours as columns (r, g, b, 1).
    static Matrix4 ContrastMatrix(float brightness, float contrast, float saturation, float angle);

    void OnFrame() override;
    /// The grade leaves with its scene: surfaces of a scene without one show their own paint.
    void OnDisabled() override;

private:
    float hueShift = 0, brightness = 0, contrast = 1, saturation = 1;
    /// The grade of the numbers it was last worked out from, which an animation may change at any frame.
    std::array<float, 4> _gradedFrom{};
    Matrix4 _grade;
    bool _graded = false;
};
