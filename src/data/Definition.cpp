/*
 * Registers a definition's id as its described field, and gives subclasses lookups that answer an
 * absent key or name with an empty result.
 */
#include "data/Definition.h"

#include "base/Fields.h"
#include "core/localization/LocalizationKey.h"
#include "engine/assets/Resources.h"

DESCRIBE(Definition, FIELDS(_id))

std::string Definition::Localized(Ref<Vexlo::Modules::LocalizationKey> key) {
    return key ? key->GetLocalized() : "";
}

Ref<Engine::SceneObject> Definition::FindTemplate(const std::string& name) {
    return name.empty() ? nullptr : Engine::Resources::Load<Engine::SceneObject>(name);
}
