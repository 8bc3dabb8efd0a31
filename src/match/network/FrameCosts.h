#pragma once
#include <array>
#include <cstdint>

/// How much processor time a match server's frames take, for the line that it logs after each match.
class FrameCosts {
public:
    void Add(double seconds);
    /// Logs the median and the 99th percentile of the frames added since the last time, if there were any.
    void Report();

private:
    static constexpr double BucketMilliseconds = 0.01;

    double Percentile(double share) const;

    /// The last takes all that are longer.
    std::array<uint32_t, 2000> _buckets{};
    uint32_t _frames = 0;
};
