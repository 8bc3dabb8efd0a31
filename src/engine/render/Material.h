#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/render/ShaderValues.h"

#include <map>

namespace Engine {

class Shader;

/// A shader with its values. In content:
///     {asset: Material, shader: shaders/Surface, colors: {_Tint: blue}, floats: {_Glow: 1}, textures: {_MainTex: ...}}
class Material final : public DataAsset, public ShaderValues {
    DESCRIBED(Material)

public:
    Material() = default;
    explicit Material(Ref<Shader> shader);

    /// These two are owned by the engine until they are given to `Destroy`.
    static Ref<Material> Create(Ref<Shader> shader);
    static Ref<Material> CreateCopy(const Material& original);
    /// content/materials/surface: vertex colours, lit.
    static Ref<Material> Default();

    /// A copy that the caller owns.
    std::unique_ptr<Material> Clone() const;

    Ref<Shader> GetShader() const { return _shader; }
    /// Keeps the values.
    void SetShader(Ref<Shader> shader);
    /// The shader's unless set.
    int Queue() const;

    void OnEnabled() override;

private:
    Ref<Shader> _shader;
    std::optional<int> _queue;

    // As content writes them. They become values on loading.
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, Ref<Texture>> _textures;
    std::vector<std::string> _keywords;
};

} // namespace Engine
