#pragma once
#include "core/services/ModuleData.h"

#include <vector>

namespace Vexlo::Modules::LocalizationModule {

class LocalizationData final : public ModuleData {
    DESCRIBED(LocalizationData)

public:
    static const LocalizationData& Get() { return Held<LocalizationData>(); }

    std::string DefaultBaseLanguage;
    /// The ids offered to the player, in order.
    std::vector<std::string> Languages;
    std::string AppId;
};

} // namespace Vexlo::Modules::LocalizationModule
