// What the editing components would leave on their objects, stored by the pack tool: a sliced stretch of a model,
// a ribbon along a curve, and a model in other colours.

#include "base/Fields.h"
#include "engine/pack/Pack.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/scene/Mesh27Slice.h"
#include "presentation/scene/SplineMesh.h"
#include "presentation/scene/VertexColorAdjust.h"

using namespace Engine;

namespace {

struct SlicedMesh {
    DESCRIBED(SlicedMesh)

    /// A template whose first mesh is stretched.
    std::string from;
    float uniformScale = 1;
    Vector3 meshScale = Vector3::One, sliceMin = Vector3::One, sliceMax = Vector3::One;
};

// The defaults for points, width, step and normal repeat those of the `SplineMesh` component; the
// colour is added here.
struct SplineRibbon {
    DESCRIBED(SplineRibbon)

    std::vector<Vector3> controlPoints{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    float width = 1, step = 0.1f;
    Vector3 normalDirection = Vector3::Forward;
    Color color = Color::White;
};

struct RecolouredMesh {
    DESCRIBED(RecolouredMesh)

    std::string from;
    // Hue is a turn in degrees and the other two are factors, so these defaults leave the colours
    // as they are.
    float hue = 0, saturation = 1, brightness = 1;
};

DESCRIBE(SlicedMesh, FIELDS(from, uniformScale, meshScale, sliceMin, sliceMax))
DESCRIBE(SplineRibbon, FIELDS(controlPoints, width, step, normalDirection, color))
DESCRIBE(RecolouredMesh, FIELDS(from, hue, saturation, brightness))

template <class T> T ReadFields(PackContext& context, const PackSource& source) {
    // Works on a copy, because `asset` names the kind of source and is no field of T, so it is
    // taken out before the rest is read.
    Json fields = source.document;
    fields.Take("asset");
    return context.Read<T>(fields);
}

// Returns a reference into the loaded mesh, not a copy; both callers only read it to build new
// data. `where` is the JSON value that a failure is reported against.
const MeshData& MeshOf(LatePackContext& context, const std::string& path, const Json& where) {
    const Ref<SceneObject> tree = context.LoadTree(path, where);
    const Ref<MeshRenderer> renderer = tree->GetComponentInChildren<MeshRenderer>(Inactive::Include);
    // Only the renderer found above counts, inactive ones included. If it has no mesh the build
    // fails, even if another renderer in the tree has one.
    if (!renderer || !renderer->GetMesh()) throw JsonError("it has no mesh", where);
    return renderer->GetMesh()->Data();
}

void BuildSlicedMesh(LatePackContext& context, const PackSource& source) {
    const auto sliced = ReadFields<SlicedMesh>(context, source);
    const MeshData& original = MeshOf(context, sliced.from, source.document["from"]);
    // Filled by position, so the order here must follow the members of `Settings`.
    const Mesh27Slice::Settings settings{sliced.uniformScale, sliced.meshScale, sliced.sliceMin, sliced.sliceMax};
    context.AddAsset(source.path, "Mesh",
                     Mesh::Pack(Mesh27Slice::Deform(original, original.MeasureBounds(), settings)));
}

void BuildSplineRibbon(PackContext& context, const PackSource& source) {
    // Not const like the other two, because SamplePoints takes the step by reference and raises 0
    // or less to 0.01.
    auto ribbon = ReadFields<SplineRibbon>(context, source);
    MeshData data = SplineMesh::Ribbon(SplineMesh::SamplePoints(ribbon.controlPoints, ribbon.step), ribbon.width,
                                       ribbon.normalDirection);
    // The ribbon function takes no colour, so the one colour is painted on every vertex here. A
    // ribbon of fewer than two samples has no vertices and is stored empty.
    for (Vertex& vertex : data.vertices) vertex.color = ribbon.color.Packed();
    context.AddAsset(source.path, "Mesh", Mesh::Pack(data));
}

void BuildRecolouredMesh(LatePackContext& context, const PackSource& source) {
    const auto recoloured = ReadFields<RecolouredMesh>(context, source);
    const MeshData& original = MeshOf(context, recoloured.from, source.document["from"]);
    // Uses the same function as the editing component, so the stored mesh has the colours seen
    // while editing.
    context.AddAsset(source.path, "Mesh",
                     Mesh::Pack(VertexColorAdjust::Recolour(original, recoloured.hue, recoloured.saturation,
                                                            recoloured.brightness)));
}

} // namespace

// The sliced and recoloured meshes load another template's tree, for which they need the late
// context. A ribbon is built from its own fields alone and uses the plain builder.
PACK_LATE_BUILDER("SlicedMesh", "Mesh", BuildSlicedMesh);
PACK_BUILDER("SplineRibbon", BuildSplineRibbon);
PACK_LATE_BUILDER("RecolouredMesh", "Mesh", BuildRecolouredMesh);
