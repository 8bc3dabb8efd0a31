// `asset: Model` and the `model:` shorthand.
#include "engine/models/pack/Model.h"
#include "engine/pack/Pack.h"
#include "engine/render/Mesh.h"

#include <fmt/core.h>

namespace Engine::Modelling {
namespace {

/// Raise it whenever the same source would give another mesh.
constexpr int BuilderVersion = 1;

// The key joins BuilderVersion, the size of a vertex and the model's fingerprint, so a change to
// one of them gives another key. The mesh is built inside the callback, not before the lookup.
void BuildModel(PackContext& context, const PackSource& source) {
    const Model model = Model::Read(context, source.document);
    const std::string key = fmt::format("model {} {} {}", BuilderVersion, sizeof(Vertex), model.fingerprint);
    context.AddAsset(source.path, "Mesh", context.Cached(key, [&] { return Mesh::Pack(model.BuildMesh()); }));
}

// Calls itself with a point's name to gather the points whose parent it is. Names therefore have
// to be unique: two points of one name would both receive the same children.
Json PointObjects(const Model& model, const std::string& parent) {
    Json objects = Json::Array();
    for (const Model::Point& point : model.points) {
        if (point.parent != parent) continue;
        objects.Add(Json::Object({{"name", point.name},
                                  {"position", ToJson(point.at)},
                                  {"rotation", ToJson(point.turn)},
                                  {"children", PointObjects(model, point.name)}}));
    }
    return objects;
}

// Climbs through the parents until FindPoint gives null, then joins the names on the way back:
// "hand" under "arm" becomes "arm/hand".
std::string PathOf(const Model& model, const Model::Point& point) {
    const Model::Point* parent = model.FindPoint(point.parent);
    return parent ? PathOf(model, *parent) + "/" + point.name : point.name;
}

Json ExpandModel(PackContext& context, const Json& written) {
    Json mesh = written;
    // The material has to come out first, because the next line replaces the object that holds it.
    const Json material = mesh.IsObject() ? mesh.Take("material") : Json();
    if (mesh.Contains("mesh")) mesh = mesh.Take("mesh");
    const Model model = Model::Read(context, mesh.IsText() ? context.Source(mesh.AsText(), mesh) : mesh);
    // A path in text already refers to an asset, while a model written in place has to say what
    // kind of asset it is.
    if (!mesh.IsText()) mesh.Set("asset", "Model");

    Json renderer = Json::Object({{"mesh", mesh}});
    if (!material.IsNull()) renderer.Set("materials", Json::Array({material}));
    Json children = model.Shows(MainPart) ? PointObjects(model, "") : Json::Array();
    if (model.Bones().empty()) return Json::Object({{"MeshRenderer", renderer}, {"children", children}});

    // This refers into `renderer`, so the list must be filled before `renderer` is copied into the
    // child below. The paths begin with "../" because the renderer sits in the child "MESH",
    // beside the objects of the points.
    Json& bones = renderer.Set("bones", Json::Array());
    for (const Model::Point* bone : model.Bones()) bones.Add("../" + PathOf(model, *bone));
    // First, so that a search for the model's renderer does not find that of something it holds.
    children.Items().insert(children.Items().begin(),
                            Json::Object({{"name", "MESH"}, {"SkinnedMeshRenderer", renderer}}));
    return Json::Object({{"children", children}});
}

} // namespace

PACK_BUILDER("Model", BuildModel);
PACK_SHORTHAND("model", ExpandModel);

} // namespace Engine::Modelling
