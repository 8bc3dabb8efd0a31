/*
 * Registers two builders that turn source files into packed assets. Shader text has its includes
 * expanded and is stored as a `Shader`, while a `SimpleMesh` document picks a built-in shape and
 * is stored as a `Mesh`.
 */
#include "base/Fields.h"
#include "engine/pack/Pack.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderSource.h"

namespace Engine {
namespace {

/// A file without a pass is only ever included.
void BuildShader(PackContext& context, const std::string& path, const std::string& contents) {
    if (contents.find("#pragma pass") == std::string::npos) return;
    const std::string text = ShaderSource::ExpandIncludes(
        contents, [&](const std::string& name) { return context.ReadFile("shaders/" + name + ".glsl", Json()); });
    // The result is not kept: what goes into the pack is the expanded text, so includes need no
    // resolving later.
    ShaderSource::Parse(text);
    context.AddAsset(path, "Shader", Json::Object({{"text", text}}));
}

/// `{asset: SimpleMesh, shape: Quad}`: white, one unit across, with texture coordinates.
void BuildSimpleMesh(PackContext& context, const PackSource& source) {
    const Json& shape = source.document["shape"];
    MeshData data;
    if (shape == "Quad")
        data = MeshData::Quad();
    else if (shape == "Cube")
        data = MeshData::Cube();
    else if (shape == "Sphere")
        data = MeshData::Sphere();
    else
        throw JsonError("The shape must be Quad, Cube or Sphere", source.document);
    // Reached only with a known shape, as the last branch above throws.
    context.AddAsset(source.path, "Mesh", Mesh::Pack(data));
}

} // namespace

PACK_FILE_BUILDER(".glsl", BuildShader);
PACK_BUILDER("SimpleMesh", BuildSimpleMesh);

} // namespace Engine
