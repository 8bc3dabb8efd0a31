/*
 * Keeps the one current device and the handles to what was made on it. Each install raises a
 * serial that handles compare with their own, so those of a replaced device turn empty.
 */
#include "engine/render/RenderDevice.h"

#include <utility>

namespace Engine {
namespace {

bool neverDraws = false;

} // namespace

RenderDevice& RenderDevice::MadeNull() {
    installed = new RenderDevice;
    return *installed;
}

void RenderDevice::NeverDraw(bool never) {
    neverDraws = never;
}

bool RenderDevice::NeverDraws() {
    return neverDraws;
}

void RenderDevice::Install(std::unique_ptr<RenderDevice> device) {
    // The first install deletes null, which does nothing.
    delete std::exchange(installed, device.release());
    installedDraws = installed && installed->Draws();
    ++installedSerial;
}

void RenderDevice::Ready(DeviceId program, const DrawState& state, std::span<const DeviceUniform> textureUniforms,
                         std::span<const DeviceId> textures, std::span<const ValueSent> values) {
    UseProgram(program, state);
    // `textureUniforms` must be at least as long as `textures`.
    for (size_t index = 0; index < textures.size(); ++index) SetTexture(textureUniforms[index], textures[index]);
    for (const auto& [uniform, numbers] : values) SetUniform(*uniform, numbers);
}

DeviceResource::DeviceResource(DeviceId id, Destroyer destroyer)
    : _id(id), _destroyer(destroyer), _deviceSerial(RenderDevice::Serial()) {}

DeviceResource::DeviceResource(DeviceResource&& other) noexcept {
    *this = std::move(other);
}

// What this handle held moves to `other` and is destroyed with it.
DeviceResource& DeviceResource::operator=(DeviceResource&& other) noexcept {
    std::swap(_id, other._id);
    std::swap(_destroyer, other._destroyer);
    std::swap(_deviceSerial, other._deviceSerial);
    return *this;
}

DeviceResource::~DeviceResource() {
    // `Id()` is 0 for a replaced device, so an old id never reaches the new one.
    if (Id() != 0) (RenderDevice::Current().*_destroyer)(_id);
}

} // namespace Engine
