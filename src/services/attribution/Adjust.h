#pragma once
#include "base/NotBuilt.h"

namespace Vexlo::Modules::AdjustModule::Adjust {

/// Reports an event to the install-attribution service.
inline void LogEvent(const std::string& /*eventToken*/) {
    NOT_BUILT("Adjust::LogEvent");
}

} // namespace Vexlo::Modules::AdjustModule::Adjust
