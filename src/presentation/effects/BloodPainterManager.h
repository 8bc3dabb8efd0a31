#pragma once
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Random.h"
#include "engine/math/Shapes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderValues.h"
#include "engine/scene/Component.h"

#include <deque>

namespace Engine {
class CommandBuffer;
class Material;
class Mesh;
class RenderTexture;
class Texture;
} // namespace Engine

namespace Ombrial::GFX {

/// Keeps the blood of a match on the arena's walls and floors. The blood maps share one layout with the
/// world-position texture: the scene's box seen from above, below and its four sides, each view a cell of a 3 x 2
/// atlas, so that surfaces find their texel from their position and normal (Include/BloodMap). Splats wait in a
/// queue of 64 and are painted after the frame's updates, a few a frame.
class BloodPainterManager final : public Engine::Component {
    ENGINE_COMPONENT(BloodPainterManager)

public:
    /// Its late frame paints the queued splats into the arena's textures.
    static constexpr bool ForDrawing = true;
    enum class WorldPosMode {
        None = 0,
        Texture = 1,
        AllVertices = 2,
        AllVerticesBatch = 4,
        CulledVertices = 8,
        CulledVerticesBatch = 16,
    };
    enum class BloodPaintMode { None = 0, PingPong = 1, FramebufferFetch = 8 };
    enum class PerFrameSplatCount { upTo1 = 1, upTo2 = 2, upTo4 = 4, upTo8 = 8, upTo16 = 16, upTo32 = 32, upTo64 = 64 };

    /// A surface that takes blood.
    struct NeededRendererData {
        DESCRIBED(NeededRendererData)

        Ref<Engine::Mesh> mesh;
        Vector4 lightmapScaleOffset{1, 1, 0, 0};
        Matrix4 localToWorldMatrix;
        Bounds bounds;
    };

    struct SplatInfo {
        Matrix4 invTransform;
        Bounds bounds;
    };

    static constexpr int MostSplats = 64;

    BloodPainterManager();
    ~BloodPainterManager() override;

    static Ref<BloodPainterManager> Instance() { return instance; }
    static bool ReadyToDraw() { return readyToDraw; }
    static int PaintTextureSize() { return paintTexSize; }
    static int bloodTextureResolution();

    static void InitializeOnGameLoadMethod();
    static void OnQualityUpdate();
    static void AddSplat(Vector3 point, Vector3 forward, Vector3 hitNormal);
    static void AddSplat(Vector3 point, Vector3 forward, Vector3 up, float rotationAperture);
    static void SetTextureSize(int size, bool applyImmediately, int downscale);
    static void SetMaxPerFrameSplats(int count, bool applyImmediately);
    static void ApplyBloodConfig();
    /// The matrix that takes a world point into the space of a splat at `point`, and the box round it.
    static SplatInfo MakeSplat(Vector3 point, Vector3 forward, Vector3 up, float rotationAperture, float size,
                               bool mirrored, float angle, int channel);

    void TurnOn();
    void TurnOff();
    void DebugResolution() const;
    void GetAvailableBloodConfig();
    void GetAutoBloodConfig();
    void ApplyBloodConfigInternal();
    void SetBloodProperties();
    void FillNotSupportedTextures();
    bool TrySetWorldTexFormat();
    bool ValidateWorldPosTexFormat(Engine::TextureFormat renderFormat, Engine::TextureFormat textureFormat);
    bool CreateWorldPosTexture();
    void DrawWorldPosTex();
    void CreateTargetBatch();
    void SetupPaintCmdBuffer();
    void ClearPaintTextures();
    void ClearTex(Ref<Engine::RenderTexture> texture, Color clearColor);

    int WaitingSplats() const { return static_cast<int>(splatQueue.size()); }
    void SetTargetRenderers(std::vector<NeededRendererData> records) { targetRenderers = std::move(records); }
    Ref<Engine::RenderTexture> BloodMap(int index) const;
    /// The one that the scene reads now.
    Ref<Engine::RenderTexture> CurrentBloodMap() const { return BloodMap(curBuffer); }
    /// For a scene whose records are captured when it loads: every static mesh below `root`.
    void CaptureTargets(Engine::SceneObject& root);

    void OnCreated() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    bool InMode(WorldPosMode mode) const;
    void PaintQueued();
    void PublishLayout() const;

    bool autoConfigureModes = true;
    WorldPosMode worldPosMode = WorldPosMode::None;
    BloodPaintMode bloodPaintMode = BloodPaintMode::None;
    PerFrameSplatCount splatsPerFrame = PerFrameSplatCount::upTo1;
    int worldPosTexDownscale = 2;
    // NOLINTNEXTLINE(readability-identifier-naming): the shaders' uniform and the content's key
    Color _BloodColor{0.9056f, 0.2264f, 0.2264f, 1};
    Vector2 splatScale{1, 1};
    Ref<Engine::Texture> splatTexture;
    std::vector<NeededRendererData> targetRenderers;
    /// Where the records are taken from when the scene lists none.
    Ref<Engine::SceneObject> captureFrom;

    int availableWorldPosModes = 0, availableBloodPaintModes = 0;
    std::deque<SplatInfo> splatQueue;
    std::vector<Matrix4> splatTransforms;
    Ref<Engine::RenderTexture> worldPosTex;
    Engine::TextureFormat worldPosTexFormat = Engine::TextureFormat::Rgba16F;
    Ref<Engine::Material> worldPosDrawerMat, paintMaterial;
    std::vector<Ref<Engine::RenderTexture>> paintTex;
    std::vector<std::unique_ptr<Engine::CommandBuffer>> paintCmdBuffer;
    int curBuffer = 0;
    Engine::ShaderName splatTransformsID = "_SplatTransforms";
    bool applyBloodConfigRequested = false;
    std::vector<const NeededRendererData*> curFrameTargetRenderers;
    Ref<Engine::Mesh> curFrameRenderersBatch;
    Bounds layoutBounds;
    Engine::RandomGenerator random;

    static inline Ref<BloodPainterManager> instance;
    static inline int paintTexSize = 0;
    static inline bool readyToDraw = false;
    static constexpr std::array<Vector4, 4> splatIndices{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    static constexpr Color worldPosClearColor{0, 0, 0, 0};
    static constexpr Color paintTexClearColor{0, 1, 0, 1};
};

} // namespace Ombrial::GFX

ENUM_NAMES(Ombrial::GFX::BloodPainterManager::WorldPosMode, None, Texture, AllVertices, AllVerticesBatch,
           CulledVertices, CulledVerticesBatch)
ENUM_NAMES(Ombrial::GFX::BloodPainterManager::BloodPaintMode, None, PingPong, FramebufferFetch)
ENUM_NAMES(Ombrial::GFX::BloodPainterManager::PerFrameSplatCount, upTo1, upTo2, upTo4, upTo8, upTo16, upTo32, upTo64)
