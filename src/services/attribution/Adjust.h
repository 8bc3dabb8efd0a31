#pragma once
#include "core/services/ModuleData.h"

namespace Vexlo::Modules::AdjustModule {

/// The attribution service's application tokens.
class AdjustData final : public ModuleData {
    DESCRIBED(AdjustData)

public:
    static const std::string& Token() { return Held<AdjustData>().AndroidToken; }

    std::string iOSToken, AndroidToken;
};

/// Tells the install-attribution service of the start, and of events by their tokens.
namespace Adjust {

void Initialize();
void LogEvent(const std::string& eventId);

} // namespace Adjust
} // namespace Vexlo::Modules::AdjustModule
