#pragma once
#include "engine/math/Quaternion.h"
#include "engine/render/Texture.h"

namespace Engine {

class Material;
class SceneObject;

/// A texture that is drawn when it is first needed, and kept.
class PaintedTexture : public Texture {
    DESCRIBED(PaintedTexture)

public:
    DeviceId OnDevice() override;
    /// Has it drawn again when it is next needed.
    void Invalidate() {
        _painted = {};
        Changed();
    }
    /// Gives back the device memory of every painted texture that no draw has used for `idleFrames` frames, such as
    /// the menus' pictures during a match. Each is painted again when it is next needed.
    static int ReleaseIdle(int idleFrames);

    void OnEnabled() override;

protected:
    virtual void Paint(RenderTexture& canvas) = 0;

    Vector2 _size{128, 128};
    TextureWrap _wrap = TextureWrap::Clamp;
    /// A software renderer reads a texture faster without them.
    bool _mipmaps = true;

private:
    std::unique_ptr<RenderTexture> _canvas;
    /// Holds nothing; it turns empty with the device that was painted on.
    DeviceResource _painted;
    int _lastUsedFrame = 0;
};

/// What a material draws over a square: `{asset: PatternTexture, material: {shader: ..., keywords: [RING]}}`.
class PatternTexture final : public PaintedTexture {
    DESCRIBED(PatternTexture)

private:
    void Paint(RenderTexture& canvas) override;

    Ref<Material> _material;
};

/// A picture of a template under studio light, on a clear ground: portraits and item icons.
///     {asset: TemplatePicture, subject: heroes/brick/model, size: 256, yaw: 20, focus: [0, 1.6, 0], height: 0.7}
/// A copy of the subject lives for the moment of drawing, so name a bare model, not a template with behaviour.
class TemplatePicture final : public PaintedTexture {
    DESCRIBED(TemplatePicture)

public:
    Ref<SceneObject> subject;
    /// Where the camera stands, in degrees: at 0 it faces the subject's front (+z), at 90 its right side (+x).
    float yaw = 25;
    float pitch = 10;
    float roll = 0;
    float fieldOfView = 22;
    /// The point in the middle and the metres shown from bottom to top. Unset, the whole subject fits.
    std::optional<Vector3> focus;
    std::optional<float> height;
    /// For the parts of the model that take a team's colour.
    std::optional<Color> tint;

private:
    void Paint(RenderTexture& canvas) override;
};

} // namespace Engine
