/*
 * Describes the two flags that the header's static setters write.
 */
#include "core/services/GameMonitor.h"

#include "base/Fields.h"

namespace Vexlo::Modules {

DESCRIBE(GameMonitor, FIELDS(_gameInitialized, _isGameplay), ADDED_BY_CODE)

} // namespace Vexlo::Modules
