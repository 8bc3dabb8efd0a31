#include "engine/render/RenderDevice.h"

namespace Engine {
namespace {

// Plain values without destructors: cached assets release their resources while the program exits.
RenderDevice* installed = nullptr;
int installedSerial = 0;
bool neverDraws = false;

} // namespace

RenderDevice& RenderDevice::Current() {
    if (!installed) installed = new RenderDevice;
    return *installed;
}

int RenderDevice::Serial() {
    return installedSerial;
}

void RenderDevice::NeverDraw(bool never) {
    neverDraws = never;
}

bool RenderDevice::NeverDraws() {
    return neverDraws;
}

void RenderDevice::Install(std::unique_ptr<RenderDevice> device) {
    delete std::exchange(installed, device.release());
    ++installedSerial;
}

void RenderDevice::Ready(DeviceId program, const DrawState& state, std::span<const DeviceUniform> textureUniforms,
                         std::span<const DeviceId> textures, std::span<const ValueSent> values) {
    UseProgram(program, state);
    for (size_t index = 0; index < textures.size(); ++index) SetTexture(textureUniforms[index], textures[index]);
    for (const auto& [uniform, numbers] : values) SetUniform(*uniform, numbers);
}

DeviceResource::DeviceResource(DeviceId id, Destroyer destroyer)
    : _id(id), _destroyer(destroyer), _deviceSerial(installedSerial) {}

DeviceResource::DeviceResource(DeviceResource&& other) noexcept {
    *this = std::move(other);
}

DeviceResource& DeviceResource::operator=(DeviceResource&& other) noexcept {
    std::swap(_id, other._id);
    std::swap(_destroyer, other._destroyer);
    std::swap(_deviceSerial, other._deviceSerial);
    return *this;
}

DeviceResource::~DeviceResource() {
    if (Id() != 0) (RenderDevice::Current().*_destroyer)(_id);
}

DeviceResource::operator bool() const {
    return _deviceSerial == installedSerial;
}

} // namespace Engine
