#pragma once
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/render/ShaderValues.h"

#include <functional>

namespace Engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

/// Drawing recorded once and replayed: each replay reads the materials' values as they are then.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool Empty() const { return _steps.empty(); }
    void Clear() { _steps.clear(); }

    void SetRenderTarget(Ref<RenderTexture> target);
    /// The colour alone, leaving the depth.
    void ClearColor(Color color);
    void SetGlobalTexture(ShaderName name, Ref<Texture> texture);
    /// `source` onto `destination` through the material, or copied as it is without one.
    void Blit(Ref<Texture> source, Ref<RenderTexture> destination, Ref<Material> material = nullptr, int pass = -1);
    /// `values` come before the material's, as a renderer's overrides do.
    void DrawMesh(Ref<Mesh> mesh, const Matrix4& pose, Ref<Material> material, int subMesh, int pass,
                  ShaderValues values = {});

    /// Leaves the last target set.
    void Execute() const;

private:
    std::string _name;
    std::vector<std::function<void()>> _steps;
};

} // namespace Engine
