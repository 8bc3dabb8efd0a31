#pragma once
#include "core/services/ModuleData.h"

namespace Vexlo::Modules::RemoteConfigModule {

/// Where the remote configuration comes from. The back end reads the same accounts.
class RemoteConfigData final : public ModuleData {
    DESCRIBED(RemoteConfigData)

public:
    /// An address may begin with an entry of the back end's address file, such as "{web}". Never log the accounts.
    struct ConfigAccess {
        DESCRIBED(ConfigAccess)
        std::string productionUrl;
        std::string productionUserName;
        std::string productionPassword;
        std::string stagingUrl;
        std::string stagingUserName;
        std::string stagingPassword;
    };

    static RemoteConfigData& Data() { return Held<RemoteConfigData>(); }

    ConfigAccess Access;
};

} // namespace Vexlo::Modules::RemoteConfigModule
