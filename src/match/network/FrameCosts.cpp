/*
 * Counts frame times in buckets of 0.01 ms, logs two percentiles and starts afresh.
 */
#include "match/network/FrameCosts.h"

#include "base/Log.h"

void FrameCosts::Add(double seconds) {
    ++_buckets[std::min(static_cast<size_t>(seconds * 1000 / BucketMilliseconds), _buckets.size() - 1)];
    ++_frames;
}

void FrameCosts::Report() {
    if (_frames == 0) return;
    Log::Info("Match frames={} step_p50_ms={:.2f} step_p99_ms={:.2f}", _frames, Percentile(0.5), Percentile(0.99));
    *this = {};
}

double FrameCosts::Percentile(double share) const {
    size_t bucket = 0;
    // Ends one past the bucket that reaches the share: four frames in bucket 300 give 3.01 ms.
    for (double counted = 0; counted < share * _frames; ++bucket) counted += _buckets.at(bucket);
    return static_cast<double>(bucket) * BucketMilliseconds;
}
