/*
 * Lists the fields by which the analytics settings and their logger entries are described by name.
 */
#include "services/analytics/AnalyticsData.h"

#include "base/Fields.h"

namespace Vexlo::Modules::AnalyticsModule {

DESCRIBE(AnalyticsData::AnalyticsLogger, FIELDS(Logger, Enable))
DESCRIBE(AnalyticsData, FIELDS(AndroidKey, iOSKey, AvailableAnalyticsLoggers, iOSLogLevel))

} // namespace Vexlo::Modules::AnalyticsModule
