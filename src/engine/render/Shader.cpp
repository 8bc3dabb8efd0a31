#include "engine/render/Shader.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/RefList.h"
#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cstring>
#include <ranges>

namespace Engine {

DESCRIBE(Shader, FIELDS(_text))
ENGINE_ON_RESET([] { Shader::Globals().Clear(); })

namespace {

/// How many numbers each element of a value takes.
uint32_t NumbersEach(UniformType type) {
    switch (type) {
    case UniformType::Vector2: return 2;
    case UniformType::Vector3: return 3;
    case UniformType::Vector4: return 4;
    case UniformType::Matrix: return 16;
    default: return 1;
    }
}

uint32_t Room(const DeviceUniform& uniform) {
    return uniform.type == UniformType::Int ? 1 : NumbersEach(uniform.type) * static_cast<uint32_t>(uniform.count);
}

/// What the device takes of `numbers`: whole elements, no more than the value holds.
std::span<const float> Taken(const DeviceUniform& uniform, std::span<const float> numbers) {
    const uint32_t each = NumbersEach(uniform.type);
    return numbers.first(std::min<size_t>(Room(uniform), numbers.size() / each * each));
}

std::span<const float> NumbersFor(const DeviceUniform& uniform, const ShaderValues::Value* value) {
    static constexpr Matrix4 Identity;
    static constexpr Vector4 Zero;
    if (value && !value->array.empty()) return value->array;
    if (uniform.type == UniformType::Matrix) return {Identity.Data(), 16};
    return {value ? &value->vector.x : &Zero.x, uniform.type == UniformType::Float ? 1u : 4u};
}

/// A texture's device copy, with the handle of the texture (empty for the white one that stands in for a missing one).
struct FoundTexture {
    Handle handle;
    DeviceId id = 0;
    bool followsOthers = false;
};

FoundTexture TextureFor(const DeviceUniform& uniform, const ShaderValues::Value* value) {
    static PixelTexture white;
    static PixelTexture whiteCube(white.GetPicture(), {.cube = true});
    const bool wantsCube = uniform.type == UniformType::CubeTexture;
    // Its reference is checked once.
    if (Texture* texture = value ? value->texture.Get() : nullptr; texture && texture->Description().cube == wantsCube)
        return {value->texture.GetHandle(), texture->OnDevice(), texture->FollowsOthers()};
    return {{}, (wantsCube ? whiteCube : white).OnDevice()};
}

/// How many draws have begun to ready a program, counting those that a draw's textures start as they are painted.
uint64_t usesBegun = 0;

/// Every shader that has been enabled and not yet destroyed.
RefList<Shader>& Enabled() {
    static auto& enabled = *new RefList<Shader>;
    return enabled;
}

} // namespace

Shader::Shader(std::string text) : _text(std::move(text)) {
    OnEnabled();
}

void Shader::OnEnabled() {
    _source = ShaderSource::Parse(_text);
    _keywords = {_source.keywords.begin(), _source.keywords.end()};
    _keywordBits = {};
    _lastFound = {};
    _foundBefore = {};
    _passCount = static_cast<int>(_source.passes.size());
    _hidesBackFaces =
        std::ranges::all_of(_source.passes, [](const DrawState& state) { return state.cull == CullMode::Back; });
    for (ShaderSource::Value value : _source.values) {
        value.numbers.resize(4);
        _defaults.SetVector(value.name, {value.numbers[0], value.numbers[1], value.numbers[2], value.numbers[3]});
    }
    Enabled().Add(*this);
}

int Shader::ReleaseIdle(int idleFrames) {
    int released = 0;
    Enabled().Filter([&](Shader& shader) {
        shader._known.clear();
        shader._lastFound = {};
        shader._foundBefore = {};
        released += static_cast<int>(std::erase_if(shader._variants, [&](const auto& entry) {
            // One that failed to compile stays, so that its fault is not logged again.
            const Variant& variant = entry.second;
            return variant.program.Id() != 0 && Time::FrameCount() - variant.lastUsedFrame >= idleFrames;
        }));
        return true;
    });
    return released;
}

Ref<Shader> Shader::Find(std::string_view name) {
    return Resources::Load<Shader>("shaders/" + std::string(name));
}

ShaderValues& Shader::Globals() {
    static ShaderValues globals;
    return globals;
}

bool Shader::IsSupported() {
    if (!RenderDevice::Current().Draws()) return false;
    for (int pass = 0; pass < PassCount(); ++pass)
        if (const Sources sources{&Globals()}; VariantFor(pass, sources, LayoutsOf(sources)).program.Id() == 0)
            return false;
    return true;
}

uint64_t Shader::KeywordBitsOf(const ShaderValues& values) {
    const size_t layout = values.Layout();
    if (layout >= _keywordBits.size()) _keywordBits.resize(layout + 1);
    std::optional<uint64_t>& known = _keywordBits[layout];
    if (!known) {
        known = 0;
        for (size_t index = 0; index < _keywords.size(); ++index)
            if (values.HasKeyword(_keywords[index])) *known |= uint64_t{1} << index;
    }
    return *known;
}

Shader::Layouts Shader::LayoutsOf(const Sources& sources) {
    Layouts layouts;
    for (size_t index = 0; index < sources.size(); ++index)
        layouts[index] = sources[index] ? sources[index]->Layout() : ShaderValues::EmptyLayout;
    return layouts;
}

Shader::Layouts Shader::VersionsOf(const Sources& sources) {
    Layouts versions;
    for (size_t index = 0; index < sources.size(); ++index)
        versions[index] = sources[index] ? sources[index]->Version() : 0;
    return versions;
}

Shader::Variant& Shader::VariantFor(int pass, const Sources& sources, const Layouts& layouts) {
    const auto holds = [&](const LastFound& found) {
        return found.pass == pass && found.layouts == layouts && found.variant->program;
    };
    if (holds(_lastFound)) {
        _lastFound.variant->lastUsedFrame = Time::FrameCount();
        return *_lastFound.variant;
    }
    // The last one found goes to the front of those before, and what is found now takes its place.
    const auto before = std::ranges::find_if(_foundBefore, holds);
    const LastFound kept = before != _foundBefore.end() ? *before : LastFound{};
    std::shift_right(_foundBefore.begin(), before != _foundBefore.end() ? before + 1 : _foundBefore.end(), 1);
    _foundBefore.front() = std::exchange(_lastFound, kept);
    if (_lastFound.variant) {
        _lastFound.variant->lastUsedFrame = Time::FrameCount();
        return *_lastFound.variant;
    }

    uint64_t keywordBits = 0;
    for (const ShaderValues* source : sources)
        if (source) keywordBits |= KeywordBitsOf(*source);

    const auto known = std::ranges::find_if(
        _known, [&](const Known& each) { return each.pass == pass && each.keywordBits == keywordBits; });
    Variant& variant = known != _known.end()
                           ? *known->variant
                           : *_known.emplace_back(pass, keywordBits, &_variants[{pass, keywordBits}]).variant;
    if (!variant.program) variant = Compile(pass, keywordBits);
    variant.lastUsedFrame = Time::FrameCount();
    _lastFound = {pass, layouts, &variant};
    return variant;
}

Shader::Variant Shader::Compile(int pass, uint64_t keywordBits) const {
    std::vector<std::string> keywords;
    for (size_t index = 0; index < _keywords.size(); ++index)
        if (keywordBits >> index & 1) keywords.push_back(_keywords[index].Text());

    const DeviceProgram program =
        RenderDevice::Current().CreateProgram(_source.Compose(ShaderSource::Stage::Vertex, pass, keywords),
                                              _source.Compose(ShaderSource::Stage::Fragment, pass, keywords));
    if (!program.error.empty())
        Log::Write(Log::Level::Fault, fmt::format("Shader '{}', pass {}: {}", Name(), pass, program.error));

    Variant variant;
    variant.program = {program.id, &RenderDevice::DestroyProgram};
    variant.state = _source.passes.at(pass);
    const auto isValue = [](const DeviceUniform& uniform) { return uniform.type < UniformType::Texture; };
    for (const bool values : {true, false})
        for (const DeviceUniform& uniform : program.uniforms)
            if (isValue(uniform) == values) variant.uniforms.push_back(uniform);
    variant.valueCount = static_cast<uint16_t>(std::ranges::count_if(program.uniforms, isValue));
    variant.textureCount = static_cast<uint16_t>(std::min(variant.uniforms.size() - variant.valueCount, MostTextures));
    for (const DeviceUniform& uniform : variant.uniforms) variant.names.emplace_back(uniform.name);
    // The uniforms stay where they are for as long as the variant lives, a move of it included.
    uint32_t numbers = 0;
    for (const DeviceUniform& uniform : variant.uniforms | std::views::take(variant.valueCount)) {
        variant.held.push_back({.uniform = &uniform, .first = numbers});
        numbers += Room(uniform);
    }
    variant.sentNumbers.resize(numbers);
    variant.found.resize(variant.names.size());
    variant.changed.resize(variant.valueCount);
    return variant;
}

std::span<const int16_t> Shader::Variant::PlacesIn(const ShaderValues& values) {
    const size_t layout = values.Layout();
    if (layout >= places.rows.size()) places.rows.resize(layout + 1);
    uint32_t& row = places.rows[layout];
    if (row == 0) {
        row = static_cast<uint32_t>(places.indices.size() / std::max<size_t>(names.size(), 1)) + 1;
        for (const ShaderName name : names) places.indices.push_back(static_cast<int16_t>(values.IndexOf(name)));
    }
    return std::span(places.indices).subspan((row - 1) * names.size(), names.size());
}

const ShaderValues::Value* Shader::Variant::Look(size_t input, const Sources& sources) {
    for (const ShaderValues* source : sources)
        if (source && source->Layout() != ShaderValues::EmptyLayout)
            if (const int index = PlacesIn(*source)[input]; index >= 0) return &source->At(index);
    return nullptr;
}

void Shader::Variant::LookUpValues(const Sources& sources, const Layouts& layouts) {
    if (layouts == foundFor) return;
    foundFor = layouts;
    readiedVersions.fill(UnknownVersion);
    defaultsSent = false;
    kept.frame = -1;
    std::ranges::fill(found, std::pair{-1, 0});
    // The last source first, so that each earlier one writes over what it holds too.
    for (int number = static_cast<int>(sources.size()) - 1; number >= 0; --number) {
        if (layouts[number] == ShaderValues::EmptyLayout) continue;
        const std::span<const int16_t> indices = PlacesIn(*sources[number]);
        for (size_t input = 0; input < found.size(); ++input)
            if (indices[input] >= 0) found[input] = {number, indices[input]};
    }
    textureSources = 0;
    for (const auto [number, index] : std::span(found).subspan(valueCount, textureCount))
        if (number >= 0) textureSources |= static_cast<uint8_t>(1u << number);
    for (Held& value : held) {
        const auto [number, index] = found[value.uniform - uniforms.data()];
        value.source = static_cast<int16_t>(number);
        value.index = static_cast<int16_t>(index);
    }
    // The values grouped by source, those found in none last, each keeping what it was sent and its place among
    // the others of its group. Counted into groups, which allocates nothing once the room is there.
    const auto groupOf = [&](const Held& value) {
        return value.source >= 0 ? static_cast<size_t>(value.source) : sources.size();
    };
    groupStarts.fill(0);
    for (const Held& value : held) ++groupStarts[groupOf(value) + 1];
    for (size_t group = 1; group < groupStarts.size(); ++group) groupStarts[group] += groupStarts[group - 1];
    std::array<uint16_t, std::tuple_size_v<Sources> + 1> next;
    std::copy_n(groupStarts.begin(), next.size(), next.begin());
    regrouped.resize(held.size());
    for (const Held& value : held) regrouped[next[groupOf(value)]++] = value;
    held.swap(regrouped);
}

bool Shader::Variant::KeepsTextures(const Layouts& versions) const {
    if (kept.frame != Time::FrameCount() || kept.textureChanges != Texture::Changes() ||
        kept.deviceSerial != RenderDevice::Serial())
        return false;
    for (size_t number = 0; number < versions.size(); ++number)
        if ((textureSources >> number & 1) != 0 && versions[number] != kept.versions[number]) return false;
    // A source of the same version holds the same references; each must still reach its texture.
    for (const KeptTexture& texture : std::span(kept.textures).first(textureCount))
        if (texture.handle.slot != 0 && Handle::generations[texture.handle.slot] != texture.handle.generation)
            return false;
    return true;
}

void Shader::Variant::FindTextures(const Sources& sources, const Layouts& layouts, std::span<DeviceId> textures) {
    const Layouts versions = VersionsOf(sources);
    if (KeepsTextures(versions)) {
        for (size_t index = 0; index < textures.size(); ++index) textures[index] = kept.textures[index].id;
        return;
    }
    // One that is painted on demand draws with other programs, or with this one for other layouts, so their places
    // are kept apart; painting puts the sources back as they were, which their layouts confirm. Only drawing in the
    // middle changes the sources, so the textures read their layouts again only after it has.
    std::array<std::pair<int, int>, MostTextures> places{};
    std::copy_n(found.begin() + valueCount, textures.size(), places.begin());
    const DeviceUniform* textureUniforms = uniforms.data() + valueCount;
    const uint64_t usesBefore = usesBegun;
    bool followsOthers = false;
    for (size_t index = 0; index < textures.size(); ++index) {
        const ShaderValues::Value* value = nullptr;
        if (usesBegun != usesBefore && LayoutsOf(sources) != layouts)
            value = Look(valueCount + index, sources);
        else if (const auto [number, at] = places[index]; number >= 0)
            value = &sources[number]->At(at);
        const FoundTexture texture = TextureFor(textureUniforms[index], value);
        textures[index] = texture.id;
        kept.textures[index] = {texture.handle, texture.id};
        followsOthers |= texture.followsOthers;
    }
    // What a drawing in the middle found is not kept, as the sources may have changed since their versions were read.
    const bool keeps = usesBegun == usesBefore && !followsOthers;
    kept.frame = keeps ? Time::FrameCount() : -1;
    kept.deviceSerial = RenderDevice::Serial();
    kept.textureChanges = Texture::Changes();
    kept.versions = versions;
}

void Shader::Variant::Compare(Held& value, const Sources& sources, size_t& changedCount) {
    const ShaderValues* source = value.source >= 0 ? sources[value.source] : nullptr;
    // A value of the stamp last sent holds the same numbers; what nobody set is always the same.
    const uint64_t stamp = source ? source->StampAt(value.index) : 0;
    if (stamp == value.stamp) return;
    const DeviceUniform& uniform = *value.uniform;
    const std::span<const float> numbers =
        Taken(uniform, NumbersFor(uniform, source ? &source->At(value.index) : nullptr));
    float* numbersHeld = sentNumbers.data() + value.first;
    // Bones are a thousand numbers a draw: compared as bytes, which is also what the device was sent.
    const bool same = value.stamp != NeverSent && numbers.size() == value.length &&
                      std::memcmp(numbers.data(), numbersHeld, numbers.size_bytes()) == 0;
    value.stamp = stamp;
    if (same) return;
    std::ranges::copy(numbers, numbersHeld);
    value.length = static_cast<uint32_t>(numbers.size());
    changed[changedCount++] = {&uniform, std::span<const float>(numbersHeld, numbers.size())};
}

bool Shader::Use(int pass, DrawStateChange change, const Sources& sources) {
    ++usesBegun;
    const Layouts layouts = LayoutsOf(sources);
    Variant& variant = VariantFor(pass, sources, layouts);
    if (variant.program.Id() == 0) return false;

    // Textures first, as painting one may draw in the middle.
    variant.LookUpValues(sources, layouts);
    const size_t textureCount = variant.textureCount;
    std::array<DeviceId, MostTextures> textures{};
    if (textureCount > 0) variant.FindTextures(sources, layouts, std::span(textures).first(textureCount));
    variant.LookUpValues(sources, LayoutsOf(sources));

    // What the program must be sent is found first, so that the device is handed every call at once. Only the
    // sources that changed since the program was last readied for them are looked at.
    const Layouts versions = VersionsOf(sources);
    size_t changedCount = 0;
    const auto compareGroup = [&](size_t group) {
        for (uint16_t at = variant.groupStarts[group]; at < variant.groupStarts[group + 1]; ++at)
            variant.Compare(variant.held[at], sources, changedCount);
    };
    for (size_t number = 0; number < sources.size(); ++number)
        if (versions[number] != variant.readiedVersions[number]) compareGroup(number);
    if (!std::exchange(variant.defaultsSent, true)) compareGroup(sources.size());
    variant.readiedVersions = versions;
    RenderDevice::Current().Ready(variant.program.Id(), change.Applied(variant.state),
                                  std::span(variant.uniforms).subspan(variant.valueCount, textureCount),
                                  std::span(textures).first(textureCount),
                                  std::span(variant.changed).first(changedCount));
    return true;
}

} // namespace Engine
