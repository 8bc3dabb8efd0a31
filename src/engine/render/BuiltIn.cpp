#include "engine/render/BuiltIn.h"

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine::BuiltIn {

Mesh& Quad() {
    static Mesh quad(MeshData::Quad());
    return quad;
}

Mesh& SkyDome() {
    static Mesh dome(MeshData::Sphere(40, 40));
    return dome;
}

Ref<Material> FindMaterial(std::string_view name) {
    static std::map<std::string, Ref<Material>, std::less<>> loaded;
    if (const auto known = loaded.find(name); known != loaded.end() && known->second) return known->second;
    return loaded[std::string(name)] = Resources::Load<Material>("materials/engine/" + std::string(name));
}

} // namespace Engine::BuiltIn
