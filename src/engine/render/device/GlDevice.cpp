/*
 * Records draws and hands them to OpenGL ES in runs, and manages the framebuffers a frame passes
 * through. `Ready` and `DrawTriangles` only append to the held lists; `Send` replays them in order
 * and empties them. Code that calls the driver directly must call `Send` first, or its effect
 * would overtake draws asked for earlier. `_program`, `_state` and the scissor fields mirror the
 * context so that unchanged values cost no call, which holds only while each change to the context
 * updates them too. A frame runs from `BeginFrame` through `SetTarget`, clears and draws to
 * `EndFrame`, which resolves the samples.
 */
#include "engine/render/device/GlDevice.h"

#include "base/ScopeExit.h"
#include "engine/render/DeviceFacts.h"
#include "engine/render/device/DriverTime.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <malloc.h>

namespace Engine {
namespace {

constexpr int HeapReserve = 64 << 20;
/// A software renderer's threads fill in pixels only once they are handed a frame's work, which would otherwise
/// happen at its end, with this thread waiting. Handed over in parts of this many triangles as the held draws are
/// sent, the first parts are filled in while this thread sets up the rest.
constexpr int TrianglesHandedAtOnce = 5000;

void SetEnabled(GLenum feature, bool enabled) {
    enabled ? glEnable(feature) : glDisable(feature);
}

/// Every mode leaves premultiplied colour and true coverage behind, so that a render texture can be laid over another.
void ApplyBlend(BlendMode mode) {
    // Opaque turns blending off, so the factors chosen for it below have no effect.
    SetEnabled(GL_BLEND, mode != BlendMode::Opaque);
    glBlendEquation(mode == BlendMode::Maximum ? GL_MAX : GL_FUNC_ADD);
    switch (mode) {
    case BlendMode::Alpha:
        // Alpha has factors of its own: coverage 0.5 laid over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
        // where the colour's factors would give 0.5 * 0.5 + 0.5 * 0.5 = 0.5.
        return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    case BlendMode::Premultiplied: return glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Adds light but keeps the coverage that is there, as the alpha factors are zero for the
    // source and one for the target.
    case BlendMode::Additive: return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    case BlendMode::Multiply: return glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
    // Maximum lands here too; its equation ignores the factors.
    default: return glBlendFunc(GL_ONE, GL_ONE);
    }
}

GLenum DepthFunction(DepthTest test) {
    return test == DepthTest::Greater ? GL_GREATER : test == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL;
}

std::string_view DriverText(GLenum name) {
    // The driver returns null when it has no answer, for instance without a current context, and a
    // string view cannot be made from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

DeviceFacts ReadFacts() {
    DeviceFacts facts{"OpenGLES3", std::string(DriverText(GL_VENDOR)), std::string(DriverText(GL_VERSION)), 30};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts.maxTextureSize);
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &facts.maxCubeSize);
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &facts.maxTargets);
    return facts;
}

} // namespace

GlDevice::GlDevice(Output output) : _output(output) {
    DeviceFacts::Current() = ReadFacts();
    glGenFramebuffers(1, &_textureFramebuffer);
    glGenFramebuffers(1, &_discardFramebuffer);
    glGenFramebuffers(1, &_mipmapFramebuffer);
    glFrontFace(GL_CW);
    glDisable(GL_DITHER);
    // Rows are read with no padding between them: a row of three one-byte pixels takes 3 bytes,
    // where the default alignment of 4 would skip to the fourth.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A software renderer frees megabytes after each frame. Kept, they need not be faulted in again for the next.
    _isSoftware = IsSoftware();
    if (_isSoftware) mallopt(M_TOP_PAD, HeapReserve);
}

std::string GlDevice::Name() const {
    return std::string(DriverText(GL_RENDERER));
}

bool GlDevice::IsSoftware() const {
    const std::string name = Name();
    return name.starts_with("llvmpipe") || name.starts_with("softpipe");
}

// Both float formats need the extension that makes them drawable. 32-bit floats must also be
// filterable to count here, so false can mean that drawing would work but smooth sampling would
// not.
bool GlDevice::CanRenderTo(TextureFormat format) const {
    const auto has = [](std::string_view name) { return DriverText(GL_EXTENSIONS).find(name) != std::string::npos; };
    if (format == TextureFormat::Rgba32F) return has("GL_EXT_color_buffer_float") && has("GL_OES_texture_float_linear");
    return format != TextureFormat::Rgba16F || has("GL_EXT_color_buffer_float");
}

void GlDevice::Surface::Allocate(int width, int height, int samples) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(2, buffers.data());
    const auto attach = [&](GLuint buffer, GLenum format, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        // Zero samples asks for plain storage, so one path serves both the multisampled surface
        // and the resolved one.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    };
    attach(buffers[0], GL_RGBA8, GL_COLOR_ATTACHMENT0);
    attach(buffers[1], GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
}

// Deleting name 0 does nothing, so a surface that was never allocated can be released too. Going
// back to zero matters: `ScreenFramebuffer` then names the window's framebuffer again.
void GlDevice::Surface::Release() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, buffers.data());
    *this = {};
}

void GlDevice::BeginFrame(int width, int height, int samples) {
    Send();
    // The surfaces are kept from frame to frame and made anew only when the size or the sample
    // count changes.
    if (width == _width && height == _height && samples == _samples) return;
    _width = width;
    _height = height;
    _samples = samples;
    _finished.Release();
    _multisampled.Release();
    // A window with 1 sample gets neither surface and is drawn to directly; with 4 samples it gets
    // both. In memory, 1 sample gets `_finished` alone and 4 get both.
    if (samples > 1) _multisampled.Allocate(width, height, samples);
    // Samples can only be resolved into a buffer of their own format, which the window's need not be.
    if (samples > 1 || _output == Output::Memory) _finished.Allocate(width, height, 1);
}

void GlDevice::EndFrame() {
    Send();
    const DriverTime timed;
    const auto copy = [this](GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    SetScissor(std::nullopt);
    // A blit is cut by the scissor, so one left on would copy only part of the frame.
    ApplyScissor(std::nullopt);
    // The first copy resolves the samples; the second, for a window only, brings the resolved
    // picture to framebuffer 0.
    if (_samples > 1) copy(_multisampled.framebuffer, _finished.framebuffer);
    if (_samples > 1 && _output == Output::Window) copy(_finished.framebuffer, 0);
    glFlush();
    _trianglesHeld = 0;
}

void GlDevice::Finish() {
    Send();
    const DriverTime timed;
    glFinish();
}

// Gives 0, the window's framebuffer, when drawing to a window without multisampling, as
// `_finished` is then never allocated.
DeviceId GlDevice::ScreenFramebuffer() const {
    return _samples > 1 ? _multisampled.framebuffer : _finished.framebuffer;
}

void GlDevice::SetTarget(const DeviceTarget& target, PixelRect viewport) {
    Send();
    // Leaving a target may hand its drawing to the rasterizer.
    const DriverTime timed;
    _targetIsScreen = target == DeviceTarget{};
    glBindFramebuffer(GL_FRAMEBUFFER, _targetIsScreen ? ScreenFramebuffer() : _textureFramebuffer);
    _viewport = viewport;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    SetScissor(std::nullopt);
    if (_targetIsScreen) return;

    const std::array<GLenum, 2> outputs = Attach(target);
    // A target with depth alone still passes one output, which is `GL_NONE`, so that no colour is
    // written.
    glDrawBuffers(outputs[1] == GL_NONE ? 1 : 2, outputs.data());
}

// Every attachment point is set, and an id of 0 detaches, so nothing of the target before stays
// attached. A cube's face counts up from positive X: face 2 is positive Y.
std::array<GLenum, 2> GlDevice::Attach(const DeviceTarget& target) {
    std::array<GLenum, 2> outputs{};
    for (unsigned index = 0; index < outputs.size(); ++index) {
        const DeviceId color = target.colors[index];
        const bool isCube = color != 0 && _textures.at(color).cube;
        const GLenum image = isCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + target.cubeFace : GL_TEXTURE_2D;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, image, color, 0);
        outputs[index] = color != 0 ? GL_COLOR_ATTACHMENT0 + index : GL_NONE;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.depth, 0);
    return outputs;
}

void GlDevice::Discard(const DeviceTarget& target) {
    // The screen shows what it holds.
    if (target == DeviceTarget{}) return;
    Send();
    const DriverTime timed;
    glBindFramebuffer(GL_FRAMEBUFFER, _discardFramebuffer);
    std::array<GLenum, 3> attachments{};
    const auto last =
        std::ranges::copy_if(Attach(target), attachments.begin(), [](GLenum output) { return output != GL_NONE; }).out;
    const GLsizei count = static_cast<GLsizei>(last - attachments.begin());
    // Depth is written behind the colours but counted only if the target has it. One colour with
    // depth gives a count of 2; two colours without depth also give 2, and the depth entry is
    // ignored.
    attachments[count] = GL_DEPTH_ATTACHMENT;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, count + (target.depth != 0 ? 1 : 0), attachments.data());
    // Let go of the textures, which may be destroyed before this framebuffer is used again.
    Attach({});
    glBindFramebuffer(GL_FRAMEBUFFER, _targetIsScreen ? ScreenFramebuffer() : _textureFramebuffer);
}

void GlDevice::SetScissor(std::optional<PixelRect> area) {
    // Only noted here: `DrawTriangles` copies it into each held draw and `Clear` applies it, so
    // changing it need not send the draws held so far.
    _scissor = area;
}

void GlDevice::ApplyScissor(std::optional<PixelRect> area) {
    // While `_scissorOn` is empty it differs from both true and false, so the first call always
    // sets the test.
    if (_scissorOn != area.has_value()) {
        _scissorOn = area.has_value();
        SetEnabled(GL_SCISSOR_TEST, area.has_value());
    }
    if (!area) return;
    // A negative size, as from two areas that do not overlap, becomes 0 and draws nothing; the
    // driver would refuse it and keep the old area.
    const PixelRect clamped{area->x, area->y, std::max(area->width, 0), std::max(area->height, 0)};
    if (_scissorArea == clamped) return;
    _scissorArea = clamped;
    glScissor(clamped.x, clamped.y, clamped.width, clamped.height);
}

void GlDevice::SetDepthRange(float nearest, float farthest) {
    Send();
    glDepthRangef(nearest, farthest);
}

void GlDevice::Clear(std::optional<std::array<float, 4>> color, bool depth) {
    Send();
    const DriverTime timed;
    // A clear is cut by the scissor, so the one asked for last must reach the context first.
    ApplyScissor(_scissor);
    Apply(DrawState{}); // the write masks hold for clearing too
    if (color) glClearColor((*color)[0], (*color)[1], (*color)[2], (*color)[3]);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void GlDevice::Apply(const DrawState& state) {
    if (_state == state) return;
    _state = state;
    ApplyBlend(state.blend);

    // With the depth test off the driver writes no depth either. A draw that always passes but
    // writes depth therefore keeps the test on, with `GL_ALWAYS`.
    SetEnabled(GL_DEPTH_TEST, state.depthTest != DepthTest::Always || state.writesDepth);
    glDepthFunc(DepthFunction(state.depthTest));
    glDepthMask(state.writesDepth);
    glColorMask(state.writesColor, state.writesColor, state.writesColor, state.writesColor);
    SetEnabled(GL_CULL_FACE, state.cull != CullMode::None);
    glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    SetEnabled(GL_POLYGON_OFFSET_FILL, state.depthBias != 0);
    // The bias scales with the slope and has a constant part twice as large: 1.5 gives a factor of
    // 1.5 and 3 units.
    glPolygonOffset(state.depthBias, 2 * state.depthBias);
}

void GlDevice::UseProgram(DeviceId program, const DrawState& state) {
    // Must come before the comparison, as sending changes `_program` and `_state`.
    Send();
    // Most draws keep the program and state of the one before, and timing costs more than that comparison.
    if (_program == program && _state == state) return;
    const DriverTime timed;
    if (std::exchange(_program, program) != program) glUseProgram(program);
    Apply(state);
}

// Makes no driver call. The draw notes where its part of the shared lists begins and how long it
// is: if earlier draws hold 5 textures and this one has 2, it covers entries 5 and 6.
// `textureUniforms` must be at least as long as `textures`, as they are paired by index.
void GlDevice::Ready(DeviceId program, const DrawState& state, std::span<const DeviceUniform> textureUniforms,
                     std::span<const DeviceId> textures, std::span<const ValueSent> values) {
    HeldDraw& draw = _held.emplace_back();
    draw.readies = true;
    draw.program = program;
    draw.state = state;
    draw.firstTexture = static_cast<uint32_t>(_heldTextures.size());
    draw.textureCount = static_cast<uint32_t>(textures.size());
    for (size_t index = 0; index < textures.size(); ++index) {
        const DeviceUniform& uniform = textureUniforms[index];
        _heldTextures.push_back(
            {textures[index], static_cast<unsigned>(uniform.slot), uniform.type == UniformType::CubeTexture});
    }
    // Copied, as what they point at may change before they are sent.
    draw.firstValue = static_cast<uint32_t>(_heldValues.size());
    draw.valueCount = static_cast<uint32_t>(values.size());
    for (const auto& [uniform, numbers] : values) {
        const auto first = static_cast<uint32_t>(_heldNumbers.size());
        _heldNumbers.insert(_heldNumbers.end(), numbers.begin(), numbers.end());
        _heldValues.push_back(
            {uniform->type, uniform->count, uniform->slot, first, static_cast<uint32_t>(numbers.size())});
    }
}

void GlDevice::DrawTriangles(DeviceId geometry, int firstIndex, int indexCount) {
    // Drawn with the readying held before it, unless that already has triangles or has been sent.
    if (_held.empty() || !_held.back().readies || _held.back().draws) _held.emplace_back();
    HeldDraw& draw = _held.back();
    draw.draws = true;
    draw.geometry = geometry;
    // Copied for each draw, since `SetScissor` may be called again before the draw is sent.
    draw.scissor = _scissor;
    draw.firstIndex = firstIndex;
    draw.indexCount = indexCount;
}

void GlDevice::Send() {
    if (_held.empty()) return;
    // Runs even if a draw throws, so that no draw is sent twice. The lists keep their capacity for
    // the next run.
    const ScopeExit clear{[this] {
        _held.clear();
        _heldTextures.clear();
        _heldValues.clear();
        _heldNumbers.clear();
    }};
    for (const HeldDraw& draw : _held) {
        const DriverTime timed;
        if (draw.readies) SendReadying(draw);
        if (draw.draws) SendTriangles(draw);
    }
}

void GlDevice::SendReadying(const HeldDraw& draw) {
    // The program comes first, as the values sent below go to the program in use.
    if (std::exchange(_program, draw.program) != draw.program) glUseProgram(draw.program);
    Apply(draw.state);
    for (const HeldTexture& texture : std::span(_heldTextures).subspan(draw.firstTexture, draw.textureCount))
        BindTexture(texture.unit, texture.isCube, texture.texture);
    for (const HeldValue& value : std::span(_heldValues).subspan(draw.firstValue, draw.valueCount))
        SendValue(value.type, value.count, value.slot, std::span(_heldNumbers).subspan(value.first, value.length));
}

void GlDevice::SendTriangles(const HeldDraw& draw) {
    ApplyScissor(draw.scissor);
    glBindVertexArray(draw.geometry);
    // The offset is in bytes: starting at index 300 means byte 1200.
    glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(draw.firstIndex * sizeof(GLuint)));
    // Counted for software renderers only. Draws of 9000 and 7500 indices make 3000 + 2500 = 5500
    // triangles, so the second one passes the limit and flushes.
    if (!_isSoftware || (_trianglesHeld += draw.indexCount / 3) < TrianglesHandedAtOnce) return;
    glFlush();
    _trianglesHeld = 0;
}

Picture GlDevice::ReadPixels(PixelRect area) {
    Send();
    const DriverTime timed;
    Picture picture(area.width, area.height);
    // Multisampled buffers cannot be read this way, so the screen is read from the resolved
    // surface, which under multisampling holds the picture of the last `EndFrame`.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _targetIsScreen ? _finished.framebuffer : _textureFramebuffer);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    return picture;
}

std::vector<float> GlDevice::ReadFloats(PixelRect area) {
    Send();
    const DriverTime timed;
    std::vector<float> values = RenderDevice::ReadFloats(area);
    // Fills the vector in place with four floats for each pixel, so it must already have that
    // size: an area of 8 by 8 needs 256.
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_FLOAT, values.data());
    return values;
}

} // namespace Engine
