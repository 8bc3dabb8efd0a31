#include "engine/render/Shader.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/RefList.h"
#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <cstring>

namespace Engine {

DESCRIBE(Shader, FIELDS(_text))
ENGINE_ON_RESET([] { Shader::Globals().Clear(); })

namespace {

constexpr size_t MostTextures = 15;

const ShaderValues::Value* Look(ShaderName name, const Shader::Sources& sources) {
    for (const ShaderValues* source : sources)
        if (const ShaderValues::Value* value = source ? source->Find(name) : nullptr) return value;
    return nullptr;
}

std::span<const float> NumbersFor(const DeviceUniform& uniform, const ShaderValues::Value* value) {
    static constexpr Matrix4 Identity;
    static constexpr Vector4 Zero;
    if (value && !value->array.empty()) return value->array;
    if (uniform.type == UniformType::Matrix) return {Identity.Data(), 16};
    return {value ? &value->vector.x : &Zero.x, uniform.type == UniformType::Float ? 1u : 4u};
}

DeviceId TextureFor(const DeviceUniform& uniform, const ShaderValues::Value* value) {
    static PixelTexture white;
    static PixelTexture whiteCube(white.GetPicture(), {.cube = true});
    const bool wantsCube = uniform.type == UniformType::CubeTexture;
    if (value && value->texture && value->texture->Description().cube == wantsCube) return value->texture->OnDevice();
    return (wantsCube ? whiteCube : white).OnDevice();
}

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
    for (ShaderSource::Value value : _source.values) {
        value.numbers.resize(4);
        _defaults.SetVector(value.name, {value.numbers[0], value.numbers[1], value.numbers[2], value.numbers[3]});
    }
    Enabled().Add(*this);
}

int Shader::ReleaseIdle(int idleFrames) {
    int released = 0;
    Enabled().Filter([&](Shader& shader) {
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
        if (VariantFor(pass, {&Globals()}).program.Id() == 0) return false;
    return true;
}

Shader::Variant& Shader::VariantFor(int pass, const Sources& sources) {
    uint64_t keywordBits = 0;
    for (size_t index = 0; index < _keywords.size(); ++index)
        for (const ShaderValues* source : sources)
            if (source && source->HasKeyword(_keywords[index])) keywordBits |= uint64_t{1} << index;

    Variant& variant = _variants[{pass, keywordBits}];
    if (!variant.program) variant = Compile(pass, keywordBits);
    variant.lastUsedFrame = Time::FrameCount();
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

    Variant variant{.program = {program.id, &RenderDevice::DestroyProgram}};
    for (const DeviceUniform& uniform : program.uniforms)
        (uniform.type < UniformType::Texture ? variant.values : variant.textures).push_back({uniform.name, uniform});
    return variant;
}

bool Shader::Use(int pass, const DrawState& state, const Sources& sources) {
    Variant& variant = VariantFor(pass, sources);
    if (variant.program.Id() == 0) return false;

    // Textures first: one that is painted on demand draws with other programs.
    std::array<DeviceId, MostTextures> textures{};
    for (size_t index = 0; const Input& input : variant.textures)
        textures.at(index++) = TextureFor(input.uniform, Look(input.name, sources));

    RenderDevice& device = RenderDevice::Current();
    device.UseProgram(variant.program.Id(), state);
    for (size_t index = 0; const Input& input : variant.textures) device.SetTexture(input.uniform, textures[index++]);
    for (Input& input : variant.values) {
        const std::span<const float> numbers = NumbersFor(input.uniform, Look(input.name, sources));
        // Bones are a thousand numbers a draw: compared as bytes, which is also what the device was sent.
        if (numbers.size() == input.sent.size() &&
            std::memcmp(numbers.data(), input.sent.data(), numbers.size_bytes()) == 0)
            continue;
        input.sent.assign(numbers.begin(), numbers.end());
        device.SetUniform(input.uniform, numbers);
    }
    return true;
}

} // namespace Engine
