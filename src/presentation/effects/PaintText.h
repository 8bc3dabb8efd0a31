#pragma once
#include "engine/math/Random.h"
#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
class RenderTexture;
class Texture;
} // namespace Engine

/// Stamps pictures into a texture shown on one renderer, at texture coordinates that scene bindings pass: a
/// target that keeps its hits.
class PaintText final : public Engine::Component {
    ENGINE_COMPONENT(PaintText)

public:
    /// A stamp of a random size from `stampSize` to twice that, centred on (u, v), v measured upwards.
    void ReceiveUVHit(Vector3 pixelUV, bool fromPlayer);
    Ref<Engine::RenderTexture> Canvas() const { return rt; }

    void OnStarted() override;
    void OnDestroyed() override;

private:
    Ref<Engine::Texture> texture, stampTexture, stampTexture2, stampTextureInUse;
    int textureSize = 1024;
    Ref<Engine::RenderTexture> rt;
    Ref<Engine::MeshRenderer> paintedObj;
    float stampSize = 20, originalStampSize = 20;
    Engine::RandomGenerator _random;
};

namespace MeshPainter {

/// A marker for the scenes whose ground was painted by splat maps; it does nothing.
class SplatmapPaint final : public Engine::Component {
    ENGINE_COMPONENT(SplatmapPaint)
};

} // namespace MeshPainter
