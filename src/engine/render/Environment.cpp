/*
 * Lists the enabled environments in the order they were enabled; the last is current, so disabling
 * it brings back the one before.
 */
#include "engine/render/Environment.h"

#include "base/Fields.h"
#include "engine/render/Material.h"

namespace Engine {

DESCRIBE(Environment, FIELDS(ambientSky, ambientHorizon, ambientGround, fogColor, fogStart, fogEnd, fogAmount),
         OPTIONAL(sky))

namespace {

auto& enabledEnvironments = *new std::vector<Environment*>; // outlives whatever is destroyed at exit

} // namespace

Ref<Environment> Environment::Current() {
    return enabledEnvironments.empty() ? nullptr : enabledEnvironments.back();
}

void Environment::OnEnabled() {
    enabledEnvironments.push_back(this);
}

void Environment::OnDisabled() {
    // Erased by value, as it need not be the last one enabled.
    std::erase(enabledEnvironments, this);
}

} // namespace Engine
