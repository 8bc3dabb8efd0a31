#pragma once
#include "base/Ref.h"

#include <string_view>

struct Matrix4;

namespace Engine {

class Material;
class Mesh;
struct IndexRange;

/// What the renderer itself draws with.
namespace BuiltIn {

Mesh& Quad();
/// A sphere about the eye that skies are drawn on, each corner standing for its direction.
Mesh& SkyDome();
/// The dome's indices from the first triangle that a view with this matrix may show to the last; its triangles run by
/// bands of height, so these are about the bands in view. The others lie wholly outside it.
IndexRange SkyDomeInView(const Matrix4& viewProjection);
/// An entry of content/materials/engine.yaml. Empty where other content stands in for the game's, as in some tests.
Ref<Material> FindMaterial(std::string_view name);

} // namespace BuiltIn
} // namespace Engine
