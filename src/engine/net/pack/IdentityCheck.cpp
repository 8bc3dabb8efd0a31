/*
 * Reports, in the loaded tree of a scene or template, each networked component that finds no
 * identity, those on inactive objects included.
 */
#include "engine/net/NetworkedComponent.h"
#include "engine/pack/Pack.h"

namespace Engine {

static void CheckIdentities(LatePackContext& context, SceneObject& root, const Json& where) {
    for (const auto component : root.GetComponentsInChildren<NetworkedComponent>(Inactive::Include))
        if (!component->Identity())
            context.Report(component->GetObject().Path() + " has a networked component but no NetworkIdentity", where);
}

PACK_CHECK(CheckIdentities);

} // namespace Engine
