/*
 * Turns each recording call into a closure that holds copies of its arguments, and replays the
 * closures in the order they were added. Nothing is drawn until Execute, which keeps the steps, so
 * one recording can run again. A clear or a mesh draw names no target: it lands on whichever an
 * earlier step, or the caller, left set.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/render/Drawing.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace Engine {

void CommandBuffer::SetRenderTarget(Ref<RenderTexture> target) {
    _steps.emplace_back([target] { Drawing::SetTarget({target}); });
}

void CommandBuffer::ClearColor(Color color) {
    _steps.emplace_back([color] { Drawing::Clear(color, false); });
}

void CommandBuffer::SetGlobalTexture(ShaderName name, Ref<Texture> texture) {
    _steps.emplace_back([name, texture] { Shader::Globals().SetTexture(name, texture); });
}

void CommandBuffer::Blit(Ref<Texture> source, Ref<RenderTexture> destination, Ref<Material> material, int pass) {
    _steps.emplace_back([=] {
        if (material)
            Drawing::Blit(source, destination, *material, pass);
        else
            Drawing::Blit(source, destination);
    });
}

void CommandBuffer::DrawMesh(Ref<Mesh> mesh, const Matrix4& pose, Ref<Material> material, int subMesh, int pass,
                             ShaderValues values) {
    _steps.emplace_back([=, values = std::move(values)] {
        // Tested at each replay, not when recorded: an empty mesh or material skips this draw
        // alone, and the steps after it still run.
        if (!mesh || !material) return;
        Drawing::Draw({.mesh = mesh.Get(),
                       .subMesh = subMesh,
                       .material = material.Get(),
                       .pose = pose,
                       .overrides = &values,
                       .ignoresDepth = true},
                      pass);
    });
}

void CommandBuffer::Execute() const {
    for (const std::function<void()>& step : _steps) step();
}

} // namespace Engine
