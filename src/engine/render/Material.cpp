/*
 * Holds a shader with the values it draws with, and makes materials that the engine or the caller
 * owns. Values written in content wait in maps until `OnEnabled` moves them into the
 * `ShaderValues` base, and the shader's defaults then fill the gaps. `Create` and `CreateCopy`
 * both pass through `Adopt`.
 */
#include "engine/render/Material.h"

#include "base/Fields.h"
#include "engine/assets/Resources.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

DESCRIBE(Material, FIELDS(_shader, _queue, _floats, _colors, _vectors, _textures, _keywords))

namespace {

Ref<Material> Adopt(std::unique_ptr<Material> material) {
    // Taken before the move, which leaves `material` empty.
    const Ref<Material> adopted = *material;
    AdoptAsset(std::move(material));
    return adopted;
}

} // namespace

Material::Material(Ref<Shader> shader) {
    SetShader(shader);
}

Ref<Material> Material::Create(Ref<Shader> shader) {
    return Adopt(std::make_unique<Material>(shader));
}

Ref<Material> Material::CreateCopy(const Material& original) {
    return Adopt(original.Clone());
}

Ref<Material> Material::Default() {
    static Ref<Material> material;
    if (!material) material = Resources::Load<Material>("materials/surface");
    return material;
}

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(_shader);
    // Assigns the base alone, replacing the defaults that the constructor added. The maps from
    // content stay behind, as `OnEnabled` has already turned them into values.
    static_cast<ShaderValues&>(*copy) = *this;
    copy->_queue = _queue;
    copy->SetName(Name());
    return copy;
}

void Material::SetShader(Ref<Shader> shader) {
    _shader = shader;
    if (shader) AddMissing(shader->Defaults());
}

int Material::Queue() const {
    // Not `value_or`, which would read the shader for a material that sets its own queue.
    if (_queue) return *_queue;
    return _shader ? _shader->Queue() : RenderQueue::Opaque;
}

void Material::OnEnabled() {
    for (const auto& [name, value] : _floats) SetFloat(name, value);
    for (const auto& [name, value] : _colors) SetColor(name, value);
    for (const auto& [name, value] : _vectors) SetVector(name, value);
    for (const auto& [name, value] : _textures) SetTexture(name, value);
    for (const std::string& keyword : _keywords) SetKeyword(keyword, true);
    // Comes last, so that the defaults fill only what content left out.
    SetShader(_shader);
}

} // namespace Engine
