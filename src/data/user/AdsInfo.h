#pragma once
#include "base/DateTime.h"

/// A player's record of videos watched for free gems.
struct AdsInfo {
    /// On the UTC day of the last one.
    int counter = 0;
    DateTime lastTimeGems;

    /// Starts the count again on a new day, then tests the daily limit and the wait between two videos.
    bool CanWatch(DateTime now);
    void CountVideo(DateTime now);
};
