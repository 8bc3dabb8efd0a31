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
    /// The layout of each source, `ShaderValues::EmptyLayout` for a missing one.
    using Layouts = std::array<uint64_t, std::tuple_size_v<Sources>>;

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
    /// Where each of a variant's inputs lies in each layout of `ShaderValues` that it has met (-1 where it does not),
    /// so that a draw finds its values without looking up names.
    struct Places {
        /// By layout, one more than the number of its row of `indices`; 0 for one not met yet.
        std::vector<uint32_t> rows;
        std::vector<int16_t> indices;
    };
    /// What a program holds for one of its values: the numbers are in `Variant::sentNumbers`.
    struct Sent {
        /// The stamp of the value last sent; `Never` before the first.
        uint64_t stamp = Never;
        uint32_t first = 0;
        uint32_t length = 0;
        uint32_t room = 0;
        static constexpr uint64_t Never = ~uint64_t{0};
    };
    struct Variant {
        DeviceResource program;
        /// Its inputs, values first, then textures.
        std::vector<ShaderName> names;
        std::vector<DeviceUniform> uniforms;
        size_t valueCount = 0;
        std::vector<Sent> sent;
        std::vector<float> sentNumbers;
        Places places;
        /// Where a draw finds each value: the number of its source (-1 for none), and where in it. It depends on
        /// the sources' layouts alone, and holds for `foundFor`.
        std::vector<std::pair<int, int>> found;
        Layouts foundFor{};
        /// Room for the values that one draw changes, by input.
        std::vector<RenderDevice::ValueSent> changed;
        int lastUsedFrame = 0;

        std::span<const int16_t> PlacesIn(const ShaderValues& values);
        const ShaderValues::Value* Look(size_t input, const Sources& sources);
        /// Fills `found`, unless it holds for `layouts` already.
        void LookUpValues(const Sources& sources, const Layouts& layouts);
    };
    /// By layout of `ShaderValues`, the keywords of this shader that it has on, as bits; empty for one not met yet.
    using KeywordBits = std::vector<std::optional<uint64_t>>;

    static Layouts LayoutsOf(const Sources& sources);
    Variant& VariantFor(int pass, const Sources& sources, const Layouts& layouts);
    uint64_t KeywordBitsOf(const ShaderValues& values);
    Variant Compile(int pass, uint64_t keywordBits) const;

    std::string _text;

    ShaderSource _source;
    ShaderValues _defaults;
    std::vector<ShaderName> _keywords;
    std::map<std::pair<int, uint64_t>, Variant> _variants;
    KeywordBits _keywordBits;
    /// The variants by pass and keywords, side by side, which is quicker to look through than the map.
    struct Known {
        int pass;
        uint64_t keywordBits;
        Variant* variant;
    };
    std::vector<Known> _known;
    /// The variant of the last draw, whose keywords follow from the layouts of its sources.
    struct LastFound {
        int pass = -1;
        Layouts layouts{};
        Variant* variant = nullptr;
    };
    LastFound _lastFound;
};

} // namespace Engine
