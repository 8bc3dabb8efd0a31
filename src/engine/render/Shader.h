#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/ShaderValues.h"

#include <map>

namespace Engine {

/// A file of content/shaders. It is compiled when first drawn, once for each pass and set of keywords.
class Shader final : public DataAsset {
    DESCRIBED(Shader)

public:
    /// The values that one draw reads, the first taking precedence. Any may be null.
    using Sources = std::array<const ShaderValues*, 5>;

    Shader() = default;
    /// From a text without includes.
    explicit Shader(std::string text);

    /// "Unlit/Color" is content/shaders/Unlit/Color.glsl. Empty when there is none.
    static Ref<Shader> Find(std::string_view name);
    static ShaderValues& Globals();

    int Queue() const { return _source.queue; }
    int PassCount() const { return static_cast<int>(_source.passes.size()); }
    const DrawState& PassState(int pass) const { return _source.passes.at(pass); }
    const ShaderValues& Defaults() const { return _defaults; }
    /// Whether the device compiles every pass, with the global keywords.
    bool IsSupported();

    /// Readies the device for a draw. False when the pass does not compile, which is logged once as a fault.
    bool Use(int pass, const DrawState& state, const Sources& sources);
    /// Gives back the device's compiled programs that no draw has used for `idleFrames` frames, such as those that
    /// only painted a picture or served the menus; each is compiled again when next needed. How many went.
    static int ReleaseIdle(int idleFrames);

    void OnEnabled() override;

private:
    struct Input {
        ShaderName name;
        DeviceUniform uniform;
        /// What the program holds already.
        std::vector<float> sent;
    };
    struct Variant {
        DeviceResource program;
        std::vector<Input> values, textures;
        int lastUsedFrame = 0;
    };

    Variant& VariantFor(int pass, const Sources& sources);
    Variant Compile(int pass, uint64_t keywordBits) const;

    std::string _text;

    ShaderSource _source;
    ShaderValues _defaults;
    std::vector<ShaderName> _keywords;
    std::map<std::pair<int, uint64_t>, Variant> _variants;
};

} // namespace Engine
