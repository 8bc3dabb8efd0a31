#pragma once
#include "base/Ref.h"

#include <string_view>

namespace Engine {

class Material;
class Mesh;

/// What the renderer itself draws with.
namespace BuiltIn {

Mesh& Quad();
Mesh& SkyDome();
/// An entry of content/materials/engine.yaml. Empty where other content stands in for the game's, as in some tests.
Ref<Material> FindMaterial(std::string_view name);

} // namespace BuiltIn
} // namespace Engine
