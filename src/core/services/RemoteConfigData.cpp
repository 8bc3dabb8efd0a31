#include "core/services/RemoteConfigData.h"

#include "base/Fields.h"

namespace Vexlo::Modules::RemoteConfigModule {

DESCRIBE(RemoteConfigData::ConfigAccess,
         FIELDS(productionUrl, productionUserName, productionPassword, stagingUrl, stagingUserName, stagingPassword))
DESCRIBE(RemoteConfigData, FIELDS(Access))

} // namespace Vexlo::Modules::RemoteConfigModule
