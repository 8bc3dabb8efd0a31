#pragma once
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Vertex.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// Names a texture, geometry or program of a device; 0 is none.
using DeviceId = std::uint32_t;

enum class UniformType { Float, Vector2, Vector3, Vector4, Matrix, Int, Texture, CubeTexture, ShadowTexture };

struct DeviceUniform {
    std::string name;
    UniformType type = UniformType::Float;
    int count = 1;
    int slot = 0; ///< The location of a value, the unit of a texture.
};

struct DeviceProgram {
    DeviceId id = 0;
    std::vector<DeviceUniform> uniforms;
    std::string error; ///< The compiler's words when `id` is 0.
};

/// Where draws land. With no texture at all it is the screen.
struct DeviceTarget {
    std::array<DeviceId, 2> colors{};
    DeviceId depth = 0;
    int cubeFace = 0;

    bool operator==(const DeviceTarget&) const = default;
};

/// What the renderer needs of a graphics driver. This base class is the null device of headless programs: it accepts
/// everything and draws nothing. Main thread only.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    static RenderDevice& Current() { return installed ? *installed : MadeNull(); }
    /// Replaces the device; null restores the null device. Assets upload themselves again when next drawn.
    static void Install(std::unique_ptr<RenderDevice> device);
    /// Grows with each `Install`: only then does what was made on the device go.
    static int Serial() { return installedSerial; }
    /// `Current().Draws()`, known without reading the device, as each draw asks.
    static bool CurrentDraws() { return installedDraws; }

    /// For a program that never draws, as a match server: what only drawing needs is then not kept.
    static void NeverDraw(bool never = true);
    static bool NeverDraws();

    virtual bool Draws() const { return false; }
    virtual std::string Name() const { return "Null Device"; }
    /// Whether the processor does the drawing, so that every pixel is dear.
    virtual bool IsSoftware() const { return false; }
    virtual bool CanRenderTo(TextureFormat) const { return true; }

    /// Sizes the screen. With more than one sample a pixel, `EndFrame` resolves them.
    virtual void BeginFrame(int /*width*/, int /*height*/, int /*samples*/) {}
    virtual void EndFrame() {}
    /// Returns when everything asked so far has been drawn.
    virtual void Finish() {}

    virtual DeviceId CreateTexture(const TextureDescription&) { return 0; }
    /// `rows` points at the area's first pixel in an image that is `rowLength` pixels wide.
    virtual void WriteTexture(DeviceId, PixelRect /*area*/, const void* /*rows*/, int /*rowLength*/) {}
    virtual void BuildMipmaps(DeviceId) {}
    virtual void DestroyTexture(DeviceId) {}

    virtual DeviceId CreateGeometry() { return 0; }
    virtual void WriteGeometry(DeviceId, std::span<const Vertex>, std::span<const std::uint32_t> /*indices*/) {}
    /// Overwrites indices from `firstIndex` on, within those last written.
    virtual void WriteIndices(DeviceId, int /*firstIndex*/, std::span<const std::uint32_t> /*indices*/) {}
    virtual void DestroyGeometry(DeviceId) {}

    virtual DeviceProgram CreateProgram(const std::string& /*vertex*/, const std::string& /*fragment*/) { return {}; }
    virtual void DestroyProgram(DeviceId) {}

    virtual void SetTarget(const DeviceTarget&, PixelRect /*viewport*/) {}
    /// Says that nothing drawn in a target so far is needed again, so that the driver need neither keep nor load it.
    /// The present target stays.
    virtual void Discard(const DeviceTarget&) {}
    virtual void SetScissor(std::optional<PixelRect>) {}
    /// The share of the depth buffer that the draws that follow use, from 0 (nearest) to 1.
    virtual void SetDepthRange(float /*nearest*/, float /*farthest*/) {}
    virtual void Clear(std::optional<std::array<float, 4>> /*color*/, bool /*depth*/) {}
    virtual void UseProgram(DeviceId, const DrawState&) {}
    /// Sets a value of the program in use; an array may be given in part.
    virtual void SetUniform(const DeviceUniform&, std::span<const float>) {}
    virtual void SetTexture(const DeviceUniform&, DeviceId) {}
    /// What a draw readies in one go: its program and state, then each texture on its unit, then the values that
    /// changed, in that order. A device that times its driver's work times them together.
    struct ValueSent {
        const DeviceUniform* uniform;
        std::span<const float> numbers;
    };
    virtual void Ready(DeviceId program, const DrawState& state, std::span<const DeviceUniform> textureUniforms,
                       std::span<const DeviceId> textures, std::span<const ValueSent> values);
    virtual void DrawTriangles(DeviceId /*geometry*/, int /*firstIndex*/, int /*indexCount*/) {}

    /// Reads from the current target, or from the finished frame when that is the screen.
    virtual Picture ReadPixels(PixelRect area) { return {area.width, area.height}; }
    /// The same for a target of a float format: four numbers a pixel.
    virtual std::vector<float> ReadFloats(PixelRect area) { return std::vector<float>(4 * area.width * area.height); }

private:
    static RenderDevice& MadeNull();

    // Plain values without destructors: cached assets release their resources while the program exits.
    static constinit inline RenderDevice* installed = nullptr;
    static constinit inline int installedSerial = 0;
    static constinit inline bool installedDraws = false;
};

/// Owns one thing of a device. It reads as empty once that device has been replaced.
class DeviceResource {
public:
    using Destroyer = void (RenderDevice::*)(DeviceId);

    DeviceResource() = default;
    DeviceResource(DeviceId id, Destroyer destroyer);
    DeviceResource(DeviceResource&& other) noexcept;
    DeviceResource& operator=(DeviceResource&& other) noexcept;
    ~DeviceResource();

    DeviceId Id() const { return *this ? _id : 0; }
    explicit operator bool() const { return _deviceSerial == RenderDevice::Serial(); }

private:
    DeviceId _id = 0;
    Destroyer _destroyer = nullptr;
    int _deviceSerial = -1;
};

} // namespace Engine
