/*
 * Draws a sprite as the built-in quad, stretched to its size and posed by its object or the view,
 * passing colour and texture on as overrides.
 */
#include "engine/render/SpriteRenderer.h"

#include "base/Fields.h"
#include "engine/render/BuiltIn.h"
#include "engine/render/Texture.h"

namespace Engine {

DESCRIBE(SpriteRenderer, OPTIONAL(_texture), FIELDS(_color, _size, _facesCamera))

Ref<Material> SpriteRenderer::DefaultMaterial() const {
    return BuiltIn::FindMaterial("sprite");
}

Bounds SpriteRenderer::MeasureBounds() const {
    const Bounds flat = Bounds{{}, Vector3::From(_size / 2)}.Transformed(GetObject().LocalToWorld());
    // Facing any way, the sprite stays within the flat box's half diagonal: extents (3, 4, 0) give
    // 5 on each axis.
    return _facesCamera ? Bounds{flat.center, Vector3::One * flat.extents.Length()} : flat;
}

void SpriteRenderer::Submit(const View& view, DrawList& list) {
    const SceneObject& object = GetObject();
    Matrix4 pose = object.LocalToWorld();
    if (_facesCamera) {
        const Quaternion roll = Quaternion::Euler(0, 0, object.LocalEulerAngles().z);
        pose = Matrix4::Compose(object.Position(), Quaternion::LookRotation(view.forward, view.up) * roll,
                                object.WorldScale());
    }
    Overrides().SetColor(ShaderNames::MainColor, _color);
    // Once an override exists it is written even when empty, so that a removed texture does not
    // linger.
    if (_texture || Overrides().Has(ShaderNames::MainTexture))
        Overrides().SetTexture(ShaderNames::MainTexture, _texture);
    // The size stands on the right, so it stretches the quad before the pose turns it.
    SubmitWithMaterials({.mesh = &BuiltIn::Quad(), .pose = pose * Matrix4::Compose({}, {}, Vector3::From(_size, 1))},
                        view, list);
}

} // namespace Engine
