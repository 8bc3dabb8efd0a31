/*
 * Keeps a shared list of the enabled lights: each adds itself at the end when enabled and is taken
 * out when disabled.
 */
#include "engine/render/Light.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(Light, FIELDS(kind, color, intensity, range, castsShadows, shadowStrength, layers))

namespace {

auto& enabledLights = *new std::vector<Light*>; // outlives whatever is destroyed at exit

} // namespace

const std::vector<Light*>& Light::All() {
    return enabledLights;
}

void Light::OnEnabled() {
    enabledLights.push_back(this);
}

void Light::OnDisabled() {
    std::erase(enabledLights, this);
}

} // namespace Engine
