/*
 * Keeps a square canvas that starts as a copy of one texture and takes a stamp at each hit.
 * Starting has to come first, as it makes the canvas that hits draw into; destroying the component
 * gives it up.
 */
#include "presentation/effects/PaintText.h"

#include "base/Fields.h"
#include "engine/render/Drawing.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using namespace Engine;

DESCRIBE(PaintText, FIELDS(texture, stampTexture, stampTexture2, textureSize, paintedObj, stampSize),
         METHODS(ReceiveUVHit))

namespace MeshPainter {
DESCRIBE(SplatmapPaint)
} // namespace MeshPainter

void PaintText::OnStarted() {
    // Hits overwrite `stampSize`, so the first value is kept as their base; otherwise the stamps
    // would grow from hit to hit.
    originalStampSize = stampSize;
    stampTextureInUse = stampTexture;
    rt = RenderTexture::Create({.width = textureSize, .height = textureSize}, RenderTexture::Depth::Buffer);
    paintedObj->OwnMaterial()->SetTexture("_MainTex", rt);
    const Drawing::Interlude keepTarget;
    Drawing::Blit(texture, rt);
}

void PaintText::ReceiveUVHit(Vector3 pixelUV, bool fromPlayer) {
    stampSize = _random.Range(originalStampSize, 2 * originalStampSize);
    stampTextureInUse = fromPlayer ? stampTexture : stampTexture2;
    const float size = static_cast<float>(textureSize);
    // Pixels from the top left, as the stamp's corner is given.
    const float left = pixelUV.x * size - stampSize / 2, top = size - pixelUV.y * size - stampSize / 2;
    // The viewport's y counts from the bottom: with a size of 1024, v = 0.25 and a stamp of 30,
    // top is 753 and y is 241, half a stamp below 256.
    const int x = static_cast<int>(left), y = static_cast<int>(size - top - stampSize);
    const int side = static_cast<int>(stampSize);
    static const Ref<Material> stamp = Material::Create(Shader::Find("Hidden/Stamp"));
    const Drawing::Interlude keepTarget;
    Drawing::SetTarget({.texture = rt, .viewport = PixelRect{x, y, side, side}});
    Drawing::Fill(stampTextureInUse, *stamp, 0);
}

void PaintText::OnDestroyed() {
    if (rt) Destroy(rt);
}
