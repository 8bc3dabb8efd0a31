#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

/// An image that shaders can read. Texture coordinates run from (0, 0) at the bottom left.
class Texture : public DataAsset {
    DESCRIBED(Texture)

public:
    int Width() const { return _description.width; }
    int Height() const { return _description.height; }
    const TextureDescription& Description() const { return _description; }

    /// Brings the device's copy up to date. It may draw, so call it before setting a draw up.
    virtual DeviceId OnDevice() = 0;

    /// Grows whenever any texture may give another answer to `OnDevice`, or have work for it: its pixels or size
    /// changed, drawn into, painted again or given back. While it stays, and within one frame and one device, a
    /// texture that lives and answered once needs no asking again, unless it follows another (`FollowsOthers`).
    static uint64_t Changes() { return changes; }
    /// Whether what it answers follows other textures, which may change or go without telling of it.
    bool FollowsOthers() const { return _followsOthers; }

protected:
    static void Changed() { ++changes; }

    TextureDescription _description;
    bool _followsOthers = false;

private:
    static inline uint64_t changes = 0;
};

/// A texture whose RGBA pixels the program holds: downloaded pictures, glyph atlases.
class PixelTexture final : public Texture {
    DESCRIBED(PixelTexture)

public:
    PixelTexture() = default;
    /// The size and format of `sampling` are not looked at. A cube shows the picture on every face.
    explicit PixelTexture(Picture picture, const TextureDescription& sampling = {});

    const Picture& GetPicture() const { return _picture; }
    /// The size may change.
    void SetPicture(Picture picture);
    /// The caller changes pixels of `area` only, and only those are uploaded again.
    Picture& Edit(PixelRect area);

    DeviceId OnDevice() override;

private:
    Picture _picture{1, 1, {255, 255, 255, 255}};
    std::optional<PixelRect> _changed;
    DeviceResource _texture;
};

/// A texture whose pixels live on the device alone, for large ones that the program paints piece by piece, as the
/// interface's atlas is: what is written waits for the next `OnDevice`, is uploaded and dropped. Its pixels start
/// undefined, and they are gone when the device is replaced, which `Lost` tells.
class UploadedTexture final : public Texture {
    DESCRIBED(UploadedTexture)

public:
    UploadedTexture() = default;
    UploadedTexture(int width, int height, const TextureDescription& sampling = {});

    /// Puts `pixels` with their bottom left at (x, y).
    void Write(int x, int y, Picture pixels);
    /// Its device copy was made on a device that has since been replaced.
    bool Lost() const;
    /// Forgets what was written. The device copy is kept, and its pixels are undefined again.
    void Clear();
    /// Clears it, drops the device copy and takes another size.
    void Resize(int width, int height);

    DeviceId OnDevice() override;

private:
    struct Pending {
        int x, y;
        Picture pixels;
    };

    std::vector<Pending> _pending;
    DeviceResource _texture;
    bool _uploaded = false;
};

/// A texture that cameras and `Drawing` draw into. It starts clear.
class RenderTexture final : public Texture {
    DESCRIBED(RenderTexture)

public:
    enum class Depth { None, Buffer };

    RenderTexture() = default;
    explicit RenderTexture(const TextureDescription& description, Depth depth = Depth::None);
    /// Owned by the engine until it is given to `Destroy`.
    static Ref<RenderTexture> Create(const TextureDescription& description, Depth depth = Depth::None);

    /// One from a pool, whose last user's drawing the driver is told it may drop: draw all of it before reading it.
    /// Give it back with `Release`.
    static Ref<RenderTexture> Borrow(const TextureDescription& description, Depth depth = Depth::None);
    static void Release(Ref<RenderTexture> texture);
    static bool Supports(TextureFormat format) { return RenderDevice::Current().CanRenderTo(format); }

    Picture ReadPicture();
    /// Bottom row first; unclamped for the float formats.
    std::vector<Color> ReadColors();

    DeviceId OnDevice() override;
    /// For drawing into it; its mipmaps are rebuilt when it is next read.
    DeviceTarget AsTarget(int cubeFace = 0);

    void OnEnabled() override;

private:
    void Allocate();
    DeviceTarget Attachments(int cubeFace) const;

    /// For content, which makes RGBA targets with depth.
    Vector2 _size;
    Depth _depth = Depth::Buffer;
    DeviceResource _texture, _depthBuffer;
    bool _mipmapsStale = false;
};

} // namespace Engine
