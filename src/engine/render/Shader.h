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
    int PassCount() const { return _passCount; }
    const DrawState& PassState(int pass) const { return _source.passes.at(pass); }
    const ShaderValues& Defaults() const { return _defaults; }
    /// Whether every pass hides faces turned away from the eye, so that leaving them out changes nothing.
    bool HidesBackFaces() const { return _hidesBackFaces; }
    /// Whether the device compiles every pass, with the global keywords.
    bool IsSupported();

    /// Readies the device for a draw of the pass, its state changed so. False when the pass does not compile, which is
    /// logged once as a fault.
    bool Use(int pass, DrawStateChange change, const Sources& sources);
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
    /// The stamp of a value that a program has not been sent yet.
    static constexpr uint64_t NeverSent = ~uint64_t{0};
    /// A source's version that no set has: that of a program not yet readied for the layouts found.
    static constexpr uint64_t UnknownVersion = ~uint64_t{0};
    /// One of a program's values, with where a draw finds it and what the program was last sent of it, so that
    /// comparing it reads this and the source's stamp alone.
    struct Held {
        /// The stamp of what the program was last sent, or `NeverSent`.
        uint64_t stamp = NeverSent;
        const DeviceUniform* uniform = nullptr;
        /// Where its numbers lie in `Variant::sentNumbers`, and how many were sent.
        uint32_t first = 0;
        uint32_t length = 0;
        /// The number of the source that it is found in (-1 for none), and where in it.
        int16_t source = -1;
        int16_t index = 0;
    };
    static constexpr size_t MostTextures = 15;
    /// A texture that a draw was readied with: its handle, to see that it still lives, and its device copy. An empty
    /// handle stands for the white texture that a missing one draws as.
    struct KeptTexture {
        Handle handle;
        DeviceId id = 0;
    };
    /// The textures of the draw last readied, and what they were found from: a later draw of the same frame and device
    /// whose textures come from sources of the same versions, with no texture changed since, is readied with them
    /// without reading its textures again.
    struct KeptTextures {
        int frame = -1;
        int deviceSerial = 0;
        uint64_t textureChanges = 0;
        Layouts versions{};
        std::array<KeptTexture, MostTextures> textures;
    };
    struct Variant {
        // What every draw reads comes first: the program, its pass's state, and what says whether the places found
        // and the values held are those of the draw.
        DeviceResource program;
        int lastUsedFrame = 0;
        DrawState state;
        uint16_t valueCount = 0;
        uint16_t textureCount = 0;
        bool defaultsSent = false;
        /// The values, by the source they are found in: those of source n from `held[groupStarts[n]]` up to the next
        /// group's start; the last group holds those found in none, which hold their defaults once sent.
        std::array<uint16_t, std::tuple_size_v<Sources> + 2> groupStarts{};
        /// The sources that the textures are found in, one bit each, for `foundFor`.
        uint8_t textureSources = 0;
        /// The layouts that the places found hold for.
        Layouts foundFor{};
        /// The version of each source when the program was last readied, for `foundFor`: the values that it finds in
        /// a source of the same version are those that it holds. `UnknownVersion` where they must be looked at.
        Layouts readiedVersions;
        std::vector<Held> held;
        /// Room for regrouping `held`.
        std::vector<Held> regrouped;
        /// Where a draw finds each input: the number of its source (-1 for none), and where in it. It depends on
        /// the sources' layouts alone, and holds for `foundFor`.
        std::vector<std::pair<int, int>> found;
        std::vector<float> sentNumbers;
        /// Room for the values that one draw changes, by input.
        std::vector<RenderDevice::ValueSent> changed;
        /// Its inputs, values first, then textures.
        std::vector<ShaderName> names;
        std::vector<DeviceUniform> uniforms;
        Places places;
        KeptTextures kept;

        Variant() { readiedVersions.fill(UnknownVersion); }
        /// Whether `kept` holds the textures of a draw of sources of these versions.
        bool KeepsTextures(const Layouts& versions) const;
        /// Finds the textures that `sources` hold, and keeps them where they may serve the next draw.
        void FindTextures(const Sources& sources, const Layouts& layouts, std::span<DeviceId> textures);
        std::span<const int16_t> PlacesIn(const ShaderValues& values);
        const ShaderValues::Value* Look(size_t input, const Sources& sources);
        /// Fills `found` and the groups, unless they hold for `layouts` already.
        void LookUpValues(const Sources& sources, const Layouts& layouts);
        /// Adds the value to `changed` unless the program holds what `sources` give it.
        void Compare(Held& value, const Sources& sources, size_t& changedCount);
    };
    /// By layout of `ShaderValues`, the keywords of this shader that it has on, as bits; empty for one not met yet.
    using KeywordBits = std::vector<std::optional<uint64_t>>;

    static Layouts LayoutsOf(const Sources& sources);
    static Layouts VersionsOf(const Sources& sources);
    Variant& VariantFor(int pass, const Sources& sources, const Layouts& layouts);
    uint64_t KeywordBitsOf(const ShaderValues& values);
    Variant Compile(int pass, uint64_t keywordBits) const;

    /// The variant of the last draw, whose keywords follow from the layouts of its sources.
    struct LastFound {
        int pass = -1;
        Layouts layouts{};
        Variant* variant = nullptr;
    };
    // What each draw reads first, in one line of the cache.
    LastFound _lastFound;
    int _passCount = 0;
    bool _hidesBackFaces = true;
    /// Those found before the last, latest first, so that a shader drawn by turns for a few kinds of sources (a rigid
    /// and a skinned model, one material and another) finds each without working out its keywords again.
    std::array<LastFound, 3> _foundBefore{};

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
};

} // namespace Engine
