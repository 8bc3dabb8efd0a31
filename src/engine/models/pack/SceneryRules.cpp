// `asset: Scenery`, a model as large as a level, and the shorthands that place its look and its colliders.
#include "engine/models/pack/Model.h"
#include "engine/pack/Pack.h"
#include "engine/render/Mesh.h"

#include <fmt/core.h>

namespace Engine::Modelling {
namespace {

/// Raise it whenever the same source would give other meshes.
constexpr int BuilderVersion = 1;
/// As large as the patches in which static objects are drawn.
constexpr float PatchSize = 16;

// BuildScenery stores the meshes under these names and ExpandScenery refers to them, so both have
// to use this function. Patch 2 of "a/b" is "a/b/patch-2".
std::string PatchPath(const std::string& scenery, size_t patch) {
    return fmt::format("{}/patch-{}", scenery, patch);
}

Model ReadScenery(PackContext& context, const Json& path) {
    return Model::Read(context, context.Source(path.AsText(), path));
}

void BuildScenery(PackContext& context, const PackSource& source) {
    const Model model = Model::Read(context, source.document);
    // PatchSize is not part of the key, so changing it calls for a new BuilderVersion as well.
    const std::string key = fmt::format("scenery {} {} {}", BuilderVersion, sizeof(Vertex), model.fingerprint);
    // One entry holds the meshes of the whole scenery as an array. Their order matters, because
    // the position in it becomes the patch number below.
    const Json meshes = context.Cached(key, [&] {
        Json packed = Json::Array();
        for (const MeshData& mesh : model.BuildPatches(PatchSize)) packed.Add(Mesh::Pack(mesh));
        return packed;
    });
    for (size_t patch = 0; const Json& mesh : meshes.Items())
        context.AddAsset(PatchPath(source.path, patch++), "Mesh", mesh);
}

/// `scenery: {model: path, material: path}`
Json ExpandScenery(PackContext& context, const Json& written) {
    // Counts the patches without packing a mesh. The references hold as long as Patches gives as
    // many entries as BuildPatches gives meshes for the same size, and as long as the path written
    // here is spelt like the `source.path` that BuildScenery uses.
    const size_t patches = ReadScenery(context, written["model"]).Patches(PatchSize).size();
    Json children = Json::Array();
    for (size_t patch = 0; patch < patches; ++patch) {
        const Json renderer = Json::Object(
            {{"mesh", PatchPath(written["model"].AsText(), patch)}, {"materials", Json::Array({written["material"]})}});
        children.Add(Json::Object({{"name", "Patch"}, {"static", true}, {"MeshRenderer", renderer}}));
    }
    return Json::Object({{"children", children}});
}

/// `colliders: path`
Json ExpandColliders(PackContext& context, const Json& path) {
    Json children = Json::Array();
    // The blocker is a copy, so its corners can be moved below without changing the model. Binding
    // the loop to a member of the returned model keeps that model alive until the loop ends.
    for (Model::Blocker blocker : ReadScenery(context, path).blockers) {
        const Vector3 centre = Centre(blocker.corners);
        // The corners become relative to the centre, which goes into "position" instead. Corners
        // at x = 10 and x = 14 around a centre of 12 become -2 and 2. The centre must be taken
        // before this step.
        for (Vector3& corner : blocker.corners) corner -= centre;
        children.Add(Json::Object({{"name", blocker.surface},
                                   {"tag", blocker.surface},
                                   {"layer", blocker.layer},
                                   {"static", true},
                                   {"position", ToJson(centre)},
                                   {"ConvexCollider", Json::Object({{"points", ToJson(blocker.corners)}})}}));
    }
    return Json::Object({{"children", children}});
}

} // namespace

PACK_BUILDER("Scenery", BuildScenery);
PACK_SHORTHAND("scenery", ExpandScenery);
PACK_SHORTHAND("colliders", ExpandColliders);

} // namespace Engine::Modelling
