#pragma once
#include "base/DateTime.h"
#include "base/Described.h"

namespace User {

/// The matches played on the player's own device that count, though nobody else saw them: by the server's clock, at
/// most `PerDay` a day, and one for each `ShortestMatchSeconds` that has passed since the last, with up to
/// `BankedMatches` matches' time kept for reports that arrive together after the device was away. The back end counts
/// a report by this rule and the device counts its own match by it too, so that the two agree.
struct DeviceMatches {
    DESCRIBED(DeviceMatches)

    /// As many as the day's victory rewards, with as many losses again.
    static constexpr int PerDay = 40;
    /// No match ends sooner after its start than this: the tutorial's shortest battles included.
    static constexpr double ShortestMatchSeconds = 60;
    static constexpr int BankedMatches = 3;

    /// The day of `counted`.
    DateTime day;
    int counted = 0;
    /// The seconds banked as they stood at `bankedAt`; a record from before the bank was kept has a full one.
    double banked = 0;
    DateTime bankedAt;

    /// Whether one more match may count at `now`. Brings the day and the bank up to it, and counts nothing.
    bool Allows(DateTime now);
    /// Counts one that `Allows` has just let through.
    void Count();
};

} // namespace User
