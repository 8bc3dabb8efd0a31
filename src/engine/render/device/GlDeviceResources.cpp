/*
 * Makes, fills and deletes the device's textures, geometry and programs, and sends values and
 * textures to programs. Each public method calls `Send` first, so that held draws still see a
 * resource as it was when they were asked for. `_textures` and `_geometries` remember what later
 * calls need to know about an id. `_program`, `_activeUnit` and `_boundTextures` mirror the
 * context, so code that binds or deletes must keep them in step, or a later call would be skipped
 * wrongly. `CreateProgram` decides each uniform's slot, which `SetUniform`, `SetTexture` and the
 * held draws then use as it stands.
 */
#include "engine/render/device/GlDevice.h"

#include "engine/render/device/DriverTime.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace Engine {
namespace {

/// Textures are edited on a unit that no program samples, so that an upload disturbs no draw.
constexpr unsigned EditingUnit = 15;

// `storage` is how the driver keeps the pixels; `channels` and `type` describe the rows handed to
// `WriteTexture`, which must be laid out that way.
struct GlFormat {
    GLenum storage;
    GLenum channels;
    GLenum type;
};

GlFormat ToGl(TextureFormat format) {
    switch (format) {
    case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::Rg8: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    case TextureFormat::Rgba16F: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case TextureFormat::Rgba32F: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case TextureFormat::Depth: return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    case TextureFormat::ShallowDepth: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    // Any format not named above is kept as four 8-bit channels.
    default: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

void SetSampling(GLenum kind, const TextureDescription& description) {
    const GLint filter = description.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = description.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, filter);
    // With mipmaps, the nearest level is picked and filtered smoothly within itself, whatever
    // `filter` says. Without them the filter must not name mipmaps, as the texture has a single
    // level.
    glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, description.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
    glTexParameteri(kind, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(kind, GL_TEXTURE_WRAP_T, wrap);
    // The sampler then returns the outcome of comparing a reference with the stored depth, which
    // is what a shadow sampler expects.
    if (description.filter == TextureFilter::Comparison)
        glTexParameteri(kind, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
}

// One field of `Vertex` as a shader input. Normalized bytes arrive as 0 to 1, so a colour byte of
// 255 reads as 1.0, while a bone byte of 7 stays 7.0. `CreateGeometry` and `CreateProgram` both
// number the locations by walking `Attributes`, so one geometry fits every program made there.
struct Attribute {
    const char* name;
    GLint size;
    GLenum type;
    bool normalized;
    std::size_t offset;
};

/// In the order of their locations.
constexpr Attribute Attributes[] = {
    {"aPosition", 3, GL_FLOAT, false, offsetof(Vertex, position)},
    {"aNormal", 3, GL_FLOAT, false, offsetof(Vertex, normal)},
    {"aColor", 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color)},
    {"aUv", 2, GL_FLOAT, false, offsetof(Vertex, uv)},
    {"aUv2", 2, GL_FLOAT, false, offsetof(Vertex, uv2)},
    {"aWeights", 4, GL_FLOAT, false, offsetof(Vertex, weights)},
    {"aBones", 4, GL_UNSIGNED_BYTE, false, offsetof(Vertex, bones)},
    {"aFinish", 2, GL_UNSIGNED_BYTE, true, offsetof(Vertex, glow)},
};

// Does not check whether the stage compiled: a stage that failed makes linking fail, and
// `messages` then holds the compiler's text for the error.
void AttachStage(GLuint program, GLenum stage, const std::string& source, std::string& messages) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    messages += log.data();
    glAttachShader(program, shader);
    // Only marks the shader for deletion; it lives on while it is attached to the program.
    glDeleteShader(shader);
}

UniformType ToUniformType(GLenum type) {
    switch (type) {
    case GL_FLOAT_VEC2: return UniformType::Vector2;
    case GL_FLOAT_VEC3: return UniformType::Vector3;
    case GL_FLOAT_VEC4: return UniformType::Vector4;
    case GL_FLOAT_MAT4: return UniformType::Matrix;
    case GL_INT: return UniformType::Int;
    case GL_SAMPLER_2D: return UniformType::Texture;
    case GL_SAMPLER_CUBE: return UniformType::CubeTexture;
    case GL_SAMPLER_2D_SHADOW: return UniformType::ShadowTexture;
    default: return UniformType::Float;
    }
}

/// Lists the uniforms of the program in use, and gives each sampler a unit of its own.
std::vector<DeviceUniform> BindUniforms(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<DeviceUniform> uniforms(count);
    int nextUnit = 0;
    for (GLuint index = 0; DeviceUniform & uniform : uniforms) {
        std::array<char, 128> name{};
        GLenum type = 0;
        glGetActiveUniform(program, index++, name.size(), nullptr, &uniform.count, &type, name.data());
        // Arrays are reported with an index, so `uBones[0]` is listed as `uBones`. The location
        // below is still looked up by the full name.
        uniform.name.assign(name.data(), std::strcspn(name.data(), "["));
        uniform.type = ToUniformType(type);
        uniform.slot = glGetUniformLocation(program, name.data());
        // Relies on the sampler types standing from `Texture` on in the enum, and the others
        // before it. For a plain value the slot stays the uniform's location.
        if (uniform.type < UniformType::Texture) continue;
        // Setting the unit needs the program in use, which `CreateProgram` sees to. From here on a
        // sampler's slot is its texture unit: the first sampler gets 0, the next 1. The units must
        // stay below `EditingUnit`.
        glUniform1i(uniform.slot, nextUnit);
        uniform.slot = nextUnit++;
    }
    return uniforms;
}

/// Each mipmap level is the level above it filtered down: one triangle over the level, whose every pixel falls
/// between four of the level above and reads their mean.
constexpr const char* MipmapVertexStage = R"(#version 300 es
out highp vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    vUv = corner * 0.5;
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";
constexpr const char* MipmapFragmentStage = R"(#version 300 es
precision highp float;
uniform highp sampler2D uAbove;
in highp vec2 vUv;
out vec4 oColor;
void main() { oColor = texture(uAbove, vUv); }
)";

} // namespace

// Binds the texture on the editing unit and returns the kind to address it by. The texture must be
// in `_textures`, or `at` throws. It binds without comparing, but records the binding so that
// `_boundTextures` stays true.
GLenum GlDevice::BindForEditing(DeviceId texture) {
    const bool isCube = _textures.at(texture).cube;
    const GLenum kind = isCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    SelectUnit(EditingUnit);
    glBindTexture(kind, texture);
    _boundTextures[EditingUnit][isCube] = texture;
    return kind;
}

void GlDevice::SelectUnit(unsigned unit) {
    if (std::exchange(_activeUnit, unit) != unit) glActiveTexture(GL_TEXTURE0 + unit);
}

DeviceId GlDevice::CreateTexture(const TextureDescription& description) {
    Send();
    const DriverTime timed;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Must be noted before `BindForEditing`, which looks up whether it is a cube.
    _textures[texture] = description;
    const GLenum kind = BindForEditing(texture);
    const unsigned longestSide = std::max(description.width, description.height);
    // A full chain goes down to a single pixel: a longest side of 256 has 9 levels, from 256 to 1,
    // and 300 has 9 as well, from 300 to 1.
    const int levels = description.mipmaps ? std::bit_width(longestSide) : 1;
    // This storage is fixed in size and format for the texture's life; writes can only replace its
    // pixels.
    glTexStorage2D(kind, levels, ToGl(description.format).storage, description.width, description.height);
    SetSampling(kind, description);
    return texture;
}

void GlDevice::WriteTexture(DeviceId texture, PixelRect area, const void* rows, int rowLength) {
    Send();
    const DriverTime timed;
    const GlFormat format = ToGl(_textures.at(texture).format);
    const bool isCube = BindForEditing(texture) == GL_TEXTURE_CUBE_MAP;
    // The row length is in pixels and stays set in the context, so each write sets its own. With 0
    // the rows are as long as the area is wide.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    // A cube gets the same rows on all six faces.
    for (int face = 0; face < (isCube ? 6 : 1); ++face) {
        const GLenum image = isCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        glTexSubImage2D(image, 0, area.x, area.y, area.width, area.height, format.channels, format.type, rows);
    }
}

void GlDevice::BuildMipmaps(DeviceId texture) {
    Send();
    const DriverTime timed;
    if (DrawsMipmapsOf(_textures.at(texture)))
        DrawMipmaps(texture);
    else
        glGenerateMipmap(BindForEditing(texture));
}

bool GlDevice::DrawsMipmapsOf(const TextureDescription& description) const {
    const bool isColor = description.format != TextureFormat::Depth &&
                         description.format != TextureFormat::ShallowDepth &&
                         description.format != TextureFormat::Rgba32F;
    // Cubes are left to the driver, as `DrawMipmaps` attaches and samples 2D textures only. The
    // format must also be one that can be drawn to.
    return !description.cube && isColor && CanRenderTo(description.format);
}

void GlDevice::DrawMipmaps(DeviceId texture) {
    // Made at the first use and kept. The sampler is pointed at the editing unit once, as the
    // texture is bound there each time.
    if (_mipmapProgram == 0) {
        std::string messages;
        _mipmapProgram = glCreateProgram();
        AttachStage(_mipmapProgram, GL_VERTEX_SHADER, MipmapVertexStage, messages);
        AttachStage(_mipmapProgram, GL_FRAGMENT_SHADER, MipmapFragmentStage, messages);
        glLinkProgram(_mipmapProgram);
        glUseProgram(_program = _mipmapProgram);
        glUniform1i(glGetUniformLocation(_mipmapProgram, "uAbove"), static_cast<GLint>(EditingUnit));
    }
    if (std::exchange(_program, _mipmapProgram) != _mipmapProgram) glUseProgram(_mipmapProgram);
    // Goes through the mirrored state, so the next draw finds that it differs and sets its own
    // again.
    Apply({.depthTest = DepthTest::Always, .cull = CullMode::None, .writesDepth = false});
    ApplyScissor(std::nullopt);
    BindForEditing(texture);
    // The vertex stage works from `gl_VertexID` alone, so no geometry is bound. Its corners are
    // (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole level.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, _mipmapFramebuffer);

    const TextureDescription& description = _textures.at(texture);
    const int levels = std::bit_width(static_cast<unsigned>(std::max(description.width, description.height)));
    for (int level = 1; level < levels; ++level) {
        // Read from the level above alone, so that drawing into this one is no loop.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        // The sides shrink separately and stop at 1: level 7 of a 256 by 64 texture is 2 by 1, as
        // 64 >> 7 would be 0.
        glViewport(0, 0, std::max(description.width >> level, 1), std::max(description.height >> level, 1));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // The range was narrowed for the drawing, and sampling needs every level again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // Let go of the texture, which may be destroyed before this framebuffer is used again.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // Puts back the framebuffer and viewport that `SetTarget` chose, so that mipmaps can be built
    // in the middle of a pass.
    glBindFramebuffer(GL_FRAMEBUFFER, _targetIsScreen ? ScreenFramebuffer() : _textureFramebuffer);
    glViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
}

void GlDevice::DestroyTexture(DeviceId texture) {
    Send();
    const DriverTime timed;
    glDeleteTextures(1, &texture);
    _textures.erase(texture);
    // Deleting it unbound it everywhere, and its name may be given out again.
    for (std::array<DeviceId, 2>& unit : _boundTextures) std::ranges::replace(unit, texture, DeviceId{0});
}

DeviceId GlDevice::CreateGeometry() {
    Send();
    const DriverTime timed;
    GLuint geometry = 0;
    glGenVertexArrays(1, &geometry);
    glBindVertexArray(geometry);
    GeometryBuffers& buffers = _geometries[geometry];
    glGenBuffers(1, &buffers.vertices);
    glGenBuffers(1, &buffers.indices);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    // The index buffer's binding is kept in the vertex array, so binding the geometry later brings
    // it back. The vertex buffer's is not: only the pointers set below remember it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    for (GLuint location = 0; const Attribute& attribute : Attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, attribute.size, attribute.type, attribute.normalized, sizeof(Vertex),
                              reinterpret_cast<void*>(attribute.offset));
    }
    return geometry;
}

void GlDevice::WriteGeometry(DeviceId geometry, std::span<const Vertex> vertices,
                             std::span<const std::uint32_t> indices) {
    Send();
    const DriverTime timed;
    glBindVertexArray(geometry);
    // Only the vertex buffer has to be bound again; the vertex array brings its index buffer
    // along.
    glBindBuffer(GL_ARRAY_BUFFER, _geometries.at(geometry).vertices);
    glBufferData(GL_ARRAY_BUFFER, vertices.size_bytes(), vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size_bytes(), indices.data(), GL_STATIC_DRAW);
}

void GlDevice::WriteIndices(DeviceId geometry, int firstIndex, std::span<const std::uint32_t> indices) {
    Send();
    const DriverTime timed;
    glBindVertexArray(geometry);
    // Overwrites part of the indices in place, so the range must lie within what `WriteGeometry`
    // last gave. The offset is in bytes: index 6 is byte 24.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, firstIndex * sizeof(std::uint32_t), indices.size_bytes(), indices.data());
}

void GlDevice::DestroyGeometry(DeviceId geometry) {
    Send();
    const DriverTime timed;
    // Takes the entry out and keeps its buffer names for the deletion below. The geometry must be
    // one that still exists, as there is no entry to read otherwise.
    const GeometryBuffers buffers = _geometries.extract(geometry).mapped();
    glDeleteVertexArrays(1, &geometry);
    glDeleteBuffers(1, &buffers.vertices);
    glDeleteBuffers(1, &buffers.indices);
}

DeviceProgram GlDevice::CreateProgram(const std::string& vertex, const std::string& fragment) {
    Send();
    const DriverTime timed;
    const GLuint program = glCreateProgram();
    std::string messages;
    AttachStage(program, GL_VERTEX_SHADER, vertex, messages);
    AttachStage(program, GL_FRAGMENT_SHADER, fragment, messages);
    // Locations take effect only at linking, so they must be bound before it.
    for (GLuint location = 0; const Attribute& attribute : Attributes)
        glBindAttribLocation(program, location++, attribute.name);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        glDeleteProgram(program);
        // A failure comes back as text, the compile messages of both stages followed by the
        // linker's, and the program is already gone.
        return {.error = messages + log.data()};
    }
    // `BindUniforms` sets sampler units, which needs the program in use; `_program` follows so
    // that the next draw switches back.
    glUseProgram(_program = program);
    return {.id = program, .uniforms = BindUniforms(program)};
}

void GlDevice::DestroyProgram(DeviceId program) {
    Send();
    const DriverTime timed;
    // The name may be given out again. If `_program` kept it, a new program with that name would
    // be taken for the one in use and never be selected.
    if (_program == program) glUseProgram(_program = 0);
    glDeleteProgram(program);
}

void GlDevice::SetUniform(const DeviceUniform& uniform, std::span<const float> values) {
    Send();
    const DriverTime timed;
    SendValue(uniform.type, uniform.count, uniform.slot, values);
}

void GlDevice::SendValue(UniformType type, int count, int slot, std::span<const float> values) {
    // Sends no more elements than the uniform has or the values fill: an array of 64 matrices
    // given 160 floats takes 160 / 16 = 10.
    const auto taken = [&](int floatsEach) { return std::min<int>(count, values.size() / floatsEach); };
    switch (type) {
    case UniformType::Float: return glUniform1fv(slot, taken(1), values.data());
    case UniformType::Vector2: return glUniform2fv(slot, taken(2), values.data());
    case UniformType::Vector3: return glUniform3fv(slot, taken(3), values.data());
    case UniformType::Vector4: return glUniform4fv(slot, taken(4), values.data());
    case UniformType::Matrix: return glUniformMatrix4fv(slot, taken(16), GL_FALSE, values.data());
    // Whole numbers travel as floats too, so the fraction is cut off. `values` must not be empty
    // here.
    case UniformType::Int: return glUniform1i(slot, static_cast<GLint>(values.front()));
    // Samplers send nothing, as their unit was set when the program was made.
    default: return;
    }
}

void GlDevice::SetTexture(const DeviceUniform& uniform, DeviceId texture) {
    // The held draws may bind other textures to this unit, so they go out before the comparison.
    Send();
    const bool isCube = uniform.type == UniformType::CubeTexture;
    if (_boundTextures.at(uniform.slot)[isCube] == texture) return;
    const DriverTime timed;
    BindTexture(uniform.slot, isCube, texture);
}

void GlDevice::BindTexture(unsigned unit, bool isCube, DeviceId texture) {
    // A unit holds a 2D and a cube texture side by side, at index 0 and 1, so binding one leaves
    // the other in place. A unit past the 16 that are tracked throws.
    DeviceId& bound = _boundTextures.at(unit)[isCube];
    if (bound == texture) return;
    SelectUnit(unit);
    glBindTexture(isCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture);
    bound = texture;
}

} // namespace Engine
