/*
 * Builds the sky's octahedron mesh, works out reflectances from indices of refraction, and keeps a
 * colour grade in a shader global. The three share no state. The sky mesh is made at start if
 * there is none; the grade is checked each frame, recalculated only when one of its four numbers
 * changes, and replaced by a default matrix when the component is disabled.
 */
#include "presentation/gfx/SkyAndColor.h"

#include "base/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

#include <cstring>

using namespace Engine;

DESCRIBE(OctSky, FIELDS(filter))
DESCRIBE(IndexOfRefraction, FIELDS(materialName, IOR, f0))
DESCRIBE(ColorCorrection, FIELDS(hueShift, brightness, contrast, saturation))

namespace {

// The square's corners, such as (1, 0, 1), lie the square root of 2 from the centre; poles at the
// same distance make the octahedron regular.
constexpr float Pole = 1.4142135f;
// The grey that saturation 0 leaves: the weight of each channel in it.
constexpr float RedWeight = 0.21336605f, GreenWeight = 0.23803164f, BlueWeight = 0.075276f;

} // namespace

Ref<Mesh> OctSky::GenerateSkyOctahedronMesh() {
    // The lower pole is there four times, since each lower face needs it at a different corner of
    // the texture: face 5, 0, 1 uses (0, 1) and face 6, 1, 2 uses (1, 1).
    constexpr std::array<Vector3, 9> positions{{{1, 0, 1},
                                                {1, 0, -1},
                                                {-1, 0, -1},
                                                {-1, 0, 1},
                                                {0, Pole, 0},
                                                {0, -Pole, 0},
                                                {0, -Pole, 0},
                                                {0, -Pole, 0},
                                                {0, -Pole, 0}}};
    constexpr std::array<Vector2, 9> uvs{
        {{0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    MeshData data;
    for (std::size_t index = 0; index < positions.size(); ++index)
        data.vertices.push_back(
            {.position = positions[index], .normal = positions[index].Normalized(), .uv = uvs[index]});
    data.indices = {4, 1, 0, 4, 2, 1, 4, 3, 2, 4, 0, 3, 5, 0, 1, 6, 1, 2, 7, 2, 3, 8, 3, 0};
    const Ref<Mesh> mesh = CreateAsset<Mesh>();
    mesh->SetData(std::move(data));
    mesh->SetName("OctSky");
    return mesh;
}

void OctSky::OnStarted() {
    if (filter && !filter->GetMesh()) filter->SetMesh(GenerateSkyOctahedronMesh());
}

IndexOfRefraction::IndexOfRefraction(std::string newMaterialName, float newIOR)
    : materialName(std::move(newMaterialName)), IOR(newIOR), f0(GetWorldF0(newIOR)) {}

float IndexOfRefraction::GetWorldF0(float inputIOR) {
    // Squaring drops the sign, so it does not matter which index is larger. Water at 1.33 gives
    // about -0.1415, hence 0.02; air itself gives 0.
    const float ratio = (bworldIOR - inputIOR) / (bworldIOR + inputIOR);
    return ratio * ratio;
}

const std::vector<IndexOfRefraction> IndexOfRefraction::relevantMaterials{
    {"Air", 1.00029f},      {"Blood", 1.301f},   {"Ice", 1.31f},     {"Water", 1.33f},     {"Eye", 1.39f},
    {"Plastic", 1.4f},      {"Paint", 1.44f},    {"Quartz", 1.46f},  {"Acrylic", 1.4917f}, {"Glass", 1.52f},
    {"Flint Glass", 1.65f}, {"Sapphire", 1.77f}, {"Diamond", 2.471f}};
const std::vector<std::string> IndexOfRefraction::materialNames{""};

Matrix4 ColorCorrection::ContrastMatrix(float brightness, float contrast, float saturation, float angle) {
    const Matrix4 brighten{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {brightness, brightness, brightness, 1}}};
    // This offset keeps mid-grey where it is: contrast 2 gives -0.5, so 0.5 stays 0.5 and 0.75
    // becomes 1.
    const float t = (1 - contrast) * 0.5f;
    const Matrix4 contrasted{{{contrast, 0, 0, 0}, {0, contrast, 0, 0}, {0, 0, contrast, 0}, {t, t, t, 1}}};
    // Between the grey and the colour itself: saturation 1 leaves a colour as it is, 0 makes it grey.
    const float s = saturation, r = (1 - s) * RedWeight, g = (1 - s) * GreenWeight, b = (1 - s) * BlueWeight;
    const Matrix4 saturated{{{s + r, r, r, 0}, {g, s + g, g, 0}, {b, b, s + b, 0}, {0, 0, 0, 1}}};
    // Greys lie on the axis (1, 1, 1), so the turn leaves them alone.
    const Matrix4 hue = Matrix4::Compose({}, Quaternion::AngleAxis(angle, Vector3(1, 1, 1).Normalized()));
    return brighten * contrasted * saturated * hue;
}

namespace {

const ShaderName GradeName = "_colorCorrection";

} // namespace

void ColorCorrection::OnFrame() {
    // The same grade set again keeps its stamp, so programs that draw need not compare its numbers.
    const std::array<float, 4> from{brightness, contrast, saturation, hueShift};
    // `_gradedFrom` starts as zeros, which four settings of 0 would match, so `_graded` forces the
    // first calculation.
    if (!_graded || std::memcmp(&from, &_gradedFrom, sizeof from) != 0) {
        _grade = ContrastMatrix(brightness, contrast, saturation, hueShift);
        _gradedFrom = from;
        _graded = true;
    }
    // Set on unchanged frames too, because another ColorCorrection's OnDisabled may have replaced
    // it.
    Shader::Globals().SetMatrix(GradeName, _grade);
}

void ColorCorrection::OnDisabled() {
    // Another scene's grade, if there is one, sets its own at its next frame.
    Shader::Globals().SetMatrix(GradeName, Matrix4{});
}
