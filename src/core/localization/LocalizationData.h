#pragma once
#include "engine/assets/DataAsset.h"

#include <vector>

namespace Vexlo::Modules::LocalizationModule {

class LocalizationData final : public Engine::DataAsset {
    DESCRIBED(LocalizationData)

public:
    static const LocalizationData& Get();

    std::string DefaultBaseLanguage;
    /// The ids offered to the player, in order.
    std::vector<std::string> Languages;
    std::string AppId;
};

} // namespace Vexlo::Modules::LocalizationModule
