#pragma once
#include "base/DateTime.h"
#include "base/NotBuilt.h"

namespace Vexlo {

/// The trusted clock.
class AppDateTime {
public:
    static DateTime UtcNow() {
        NOT_BUILT("AppDateTime::UtcNow");
        return Clock::UtcNow();
    }
};

} // namespace Vexlo
