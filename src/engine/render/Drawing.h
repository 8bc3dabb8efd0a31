#pragma once
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"

/// Drawing at once, for effects and bakers. An empty target is the screen.
namespace Engine::Drawing {

inline constexpr int AllPasses = -1;

/// Stretches `source` over `destination`, which is left as the target.
void Blit(Ref<Texture> source, Ref<RenderTexture> destination);
/// The same through a material, whose "_MainTex" is `source`.
void Blit(Ref<Texture> source, Ref<RenderTexture> destination, const Material& material, int pass = AllPasses);
/// The same into the present targets.
void Fill(Ref<Texture> source, const Material& material, int pass = AllPasses);

struct Target {
    Ref<RenderTexture> texture;
    /// What the shader writes to its second output.
    Ref<RenderTexture> second;
    /// All of it when unset.
    std::optional<PixelRect> viewport;
    int cubeFace = 0;
    /// The share of the depth buffer that its draws use. Drawn into a share short of the far end, they lie in front
    /// of all that was drawn before, as if the depth had been cleared.
    Vector2 depthRange{0, 1};
};

const Target& CurrentTarget();
void SetTarget(const Target& target);
void Clear(std::optional<Color> color, bool depth = true);
/// Sets the matrices for the draws that follow.
void SetView(const View& view);

void Draw(const DrawItem& item, int pass = AllPasses);
/// Uploads what changed of the meshes that these draws show, before the first of them is drawn. The device hands its
/// held draws to the driver in one run until anything else reaches the driver, so an upload between two draws would
/// cut the run there.
void UploadMeshes(std::span<const DrawItem> items);
/// By queue, order and distance.
void Sort(DrawList& list);
/// The same, in `draws.order`.
void Sort(SortedDraws& draws);

/// Draws, empty when taken, whose memory is kept from frame to frame: one set for each depth of drawing inside
/// drawing, as a texture painted on demand draws while a camera's draws are being drawn.
class KeptList {
public:
    KeptList();
    KeptList(const KeptList&) = delete;
    KeptList& operator=(const KeptList&) = delete;
    ~KeptList();

    SortedDraws& operator*() const { return _draws; }
    SortedDraws* operator->() const { return &_draws; }

private:
    SortedDraws& _draws;
};

/// What has been drawn since the last call.
Rendering::FrameCounts TakeCounts();
/// For a device, the time that a call into its driver took.
void AddDriverSeconds(double seconds);

/// The values of the view being drawn: its matrices and its light.
ShaderValues& ViewValues();

/// Puts the target and the view back when it ends, so that something else can be drawn in the middle of a frame.
class Interlude {
public:
    Interlude();
    Interlude(const Interlude&) = delete;
    Interlude& operator=(const Interlude&) = delete;
    ~Interlude();

private:
    Target _target;
    ShaderValues _viewValues;
    bool _mirrored;
    std::optional<Vector3> _eye;
    Matrix4 _viewProjection;
};

} // namespace Engine::Drawing
