/*
 * Names the fields of the localization settings, and holds no logic.
 */
#include "core/localization/LocalizationData.h"

#include "base/Fields.h"

namespace Vexlo::Modules::LocalizationModule {

DESCRIBE(LocalizationData, FIELDS(DefaultBaseLanguage, Languages, AppId))

} // namespace Vexlo::Modules::LocalizationModule
