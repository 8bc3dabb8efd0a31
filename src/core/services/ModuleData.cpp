/*
 * Finds a module's configuration by its type name: for `DRAVOData` it tries "DRAVOData_Android"
 * first, then "DRAVOData".
 */
#include "core/services/ModuleData.h"

#include "base/Fields.h"
#include "engine/assets/Resources.h"

namespace Vexlo::Modules {

DESCRIBE(ModuleData)

Ref<Engine::Object> ModuleData::LoadOfType(const TypeInfo& type) {
    const Ref<Engine::Object> forDevice = Engine::Resources::Load(type.name + "_Android");
    return forDevice ? forDevice : Engine::Resources::Load(type.name);
}

} // namespace Vexlo::Modules
