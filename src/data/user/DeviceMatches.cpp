/*
 * Limits counted matches by a daily cap and a time bank, which `Allows` refreshes and `Count`
 * draws on.
 */
#include "data/user/DeviceMatches.h"

#include "base/Fields.h"

#include <algorithm>

namespace User {

DESCRIBE(DeviceMatches, FIELDS(day, counted, banked, bankedAt))

bool DeviceMatches::Allows(DateTime now) {
    if (day != now.Date()) {
        day = now.Date();
        counted = 0;
    }
    const double passed = std::max(0.0, (now - bankedAt).TotalSeconds());
    // With 170 seconds banked and 30 passed, 200 is cut to 180.
    banked = std::min(ShortestMatchSeconds * BankedMatches, banked + passed);
    bankedAt = now;
    return counted < PerDay && banked >= ShortestMatchSeconds;
}

void DeviceMatches::Count() {
    ++counted;
    banked -= ShortestMatchSeconds;
}

} // namespace User
