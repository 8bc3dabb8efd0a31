/*
 * Lists `iOSLogLevel` as the one described field of this configuration.
 */
#include "core/services/DRAVOData.h"

#include "base/Fields.h"

namespace Vexlo::Modules::DRAVOModule {

DESCRIBE(DRAVOData, FIELDS(iOSLogLevel))

} // namespace Vexlo::Modules::DRAVOModule
