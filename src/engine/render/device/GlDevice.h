#pragma once
#include "engine/render/RenderDevice.h"

#include <unordered_map>

namespace Engine {

/// The OpenGL ES 3.0 device. Its context stays current while it lives, and frees whatever is left when it is deleted.
///
/// It holds each draw's calls (its program, textures, values, scissor and triangles) and hands a run of them to the
/// driver at once, when anything else is to reach the driver. So the game readies one draw after another while what
/// it reads stays in the cache, where each call into the driver would leave it cold for the next draw. The calls
/// reach the driver in the order they were made.
class GlDevice final : public RenderDevice {
public:
    enum class Output { Window, Memory };

    explicit GlDevice(Output output);

    bool Draws() const override { return true; }
    std::string Name() const override;
    bool IsSoftware() const override;
    bool CanRenderTo(TextureFormat format) const override;

    void BeginFrame(int width, int height, int samples) override;
    void EndFrame() override;
    void Finish() override;

    DeviceId CreateTexture(const TextureDescription& description) override;
    void WriteTexture(DeviceId texture, PixelRect area, const void* rows, int rowLength) override;
    void BuildMipmaps(DeviceId texture) override;
    void DestroyTexture(DeviceId texture) override;

    DeviceId CreateGeometry() override;
    void WriteGeometry(DeviceId geometry, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices) override;
    void WriteIndices(DeviceId geometry, int firstIndex, std::span<const std::uint32_t> indices) override;
    void DestroyGeometry(DeviceId geometry) override;

    DeviceProgram CreateProgram(const std::string& vertex, const std::string& fragment) override;
    void DestroyProgram(DeviceId program) override;

    void SetTarget(const DeviceTarget& target, PixelRect viewport) override;
    void Discard(const DeviceTarget& target) override;
    void SetScissor(std::optional<PixelRect> area) override;
    void SetDepthRange(float nearest, float farthest) override;
    void Clear(std::optional<std::array<float, 4>> color, bool depth) override;
    void UseProgram(DeviceId program, const DrawState& state) override;
    void SetUniform(const DeviceUniform& uniform, std::span<const float> values) override;
    void SetTexture(const DeviceUniform& uniform, DeviceId texture) override;
    void Ready(DeviceId program, const DrawState& state, std::span<const DeviceUniform> textureUniforms,
               std::span<const DeviceId> textures, std::span<const ValueSent> values) override;
    void DrawTriangles(DeviceId geometry, int firstIndex, int indexCount) override;

    Picture ReadPixels(PixelRect area) override;
    std::vector<float> ReadFloats(PixelRect area) override;

private:
    /// A framebuffer that stands in for the window's. All zero is the window's own.
    struct Surface {
        DeviceId framebuffer = 0;
        std::array<DeviceId, 2> buffers{};

        void Allocate(int width, int height, int samples);
        void Release();
    };
    struct GeometryBuffers {
        DeviceId vertices = 0;
        DeviceId indices = 0;
    };
    /// A value that a held draw sends: its numbers lie in `_heldNumbers` from `first` on.
    struct HeldValue {
        UniformType type;
        int count;
        int slot;
        uint32_t first;
        uint32_t length;
    };
    struct HeldTexture {
        DeviceId texture;
        unsigned unit;
        bool isCube;
    };
    /// What `Ready` and `DrawTriangles` were asked, in order: a draw's readying with the triangles that follow it, or
    /// either alone. Nothing in it points into the game's memory, which may change or go before it is sent.
    struct HeldDraw {
        bool readies = false;
        DeviceId program = 0;
        DrawState state;
        uint32_t firstTexture = 0, textureCount = 0;
        uint32_t firstValue = 0, valueCount = 0;
        /// False where it readies alone.
        bool draws = false;
        DeviceId geometry = 0;
        std::optional<PixelRect> scissor;
        int firstIndex = 0;
        int indexCount = 0;
    };

    /// Hands the held draws to the driver, each in a span of its own.
    void Send();
    void SendReadying(const HeldDraw& draw);
    void SendTriangles(const HeldDraw& draw);
    DeviceId ScreenFramebuffer() const;
    unsigned BindForEditing(DeviceId texture);
    /// Whether `BuildMipmaps` can draw this texture's levels itself, rather than have the driver build them.
    bool DrawsMipmapsOf(const TextureDescription& description) const;
    /// The driver's own way draws with a shader of its own that it compiles anew in each run, which takes a software
    /// renderer some 80 ms at the first texture; ours it finds in its shader cache.
    void DrawMipmaps(DeviceId texture);
    void SelectUnit(unsigned unit);
    /// Attaches the target's textures to the bound framebuffer and returns what it draws to.
    std::array<unsigned, 2> Attach(const DeviceTarget& target);
    void Apply(const DrawState& state);
    void ApplyScissor(std::optional<PixelRect> area);
    void BindTexture(unsigned unit, bool isCube, DeviceId texture);
    static void SendValue(UniformType type, int count, int slot, std::span<const float> values);

    Output _output;
    int _width = 0;
    int _height = 0;
    int _samples = 1;
    Surface _finished;
    Surface _multisampled;
    DeviceId _textureFramebuffer = 0;
    /// For naming what a discard covers without disturbing the present target's.
    DeviceId _discardFramebuffer = 0;
    /// Holds the level that a mipmap is drawn into, and the program that draws it, made when first needed.
    DeviceId _mipmapFramebuffer = 0;
    DeviceId _mipmapProgram = 0;
    PixelRect _viewport{};
    bool _targetIsScreen = true;
    bool _isSoftware = false;
    /// Drawn since the driver was last handed its work.
    int _trianglesHeld = 0;
    DeviceId _program = 0;
    std::optional<DrawState> _state;
    // What the context holds, so that a draw that keeps it makes no call: each unit's 2D and cube textures, the unit
    // selected, whether the scissor test is on and its last area. Unknown at first.
    std::array<std::array<DeviceId, 2>, 16> _boundTextures{};
    unsigned _activeUnit = 0;
    std::optional<bool> _scissorOn;
    std::optional<PixelRect> _scissorArea;
    /// The scissor asked for last, which the context is given with the next draw or clear.
    std::optional<PixelRect> _scissor;
    std::vector<HeldDraw> _held;
    std::vector<HeldTexture> _heldTextures;
    std::vector<HeldValue> _heldValues;
    std::vector<float> _heldNumbers;
    std::unordered_map<DeviceId, TextureDescription> _textures;
    std::unordered_map<DeviceId, GeometryBuffers> _geometries;
};

} // namespace Engine
