/*
 * Keeps the register of benchmarks and the sums they share: timings end in Percentile, and memory
 * is read through FigureAfter.
 */
#include "bench/Benchmark.h"

#include "base/Error.h"

#include <algorithm>
#include <chrono>
#include <fmt/core.h>
#include <fstream>

std::map<std::string, Benchmark>& Benchmarks() {
    // Built on the first call, so static initialisers in other files can register in any order.
    static std::map<std::string, Benchmark> benchmarks;
    return benchmarks;
}

double Percentile(std::vector<double> samples, double share) {
    std::ranges::sort(samples);
    // Rounds the rank down: four samples at 0.5 give index 1, the lower middle one. There must be
    // at least one sample.
    return samples.at(static_cast<size_t>(share * static_cast<double>(samples.size() - 1)));
}

double MedianMilliseconds(double seconds, const std::function<void()>& work, const std::function<void()>& between) {
    using Timer = std::chrono::steady_clock;
    std::vector<double> samples;
    const auto end = Timer::now() + std::chrono::duration<double>(seconds);
    // Runs once even when `seconds` is 0, so the median has a sample.
    do {
        const auto start = Timer::now();
        work();
        samples.push_back(std::chrono::duration<double, std::milli>(Timer::now() - start).count());
        between();
    } while (Timer::now() < end);
    return Percentile(std::move(samples), 0.5);
}

double FigureAfter(const std::string& text, std::string_view key) {
    const size_t place = text.rfind(key);
    if (place == std::string::npos) throw Error(ErrorKind::KeyNotFound, fmt::format("There is no {}", key));
    return std::stod(text.substr(place + key.size()));
}

double ResidentMegabytes(int process) {
    std::ifstream file(fmt::format("/proc/{}/status", process));
    return FigureAfter({std::istreambuf_iterator<char>(file), {}}, "VmRSS:") / 1024;
}

std::string LoopbackSource(int client) {
    constexpr int HostsPerBlock = 250;
    // Client 249 gets host 250 of block 0, and client 250 gets host 1 of block 1.
    return fmt::format("127.1.{}.{}", client / HostsPerBlock, client % HostsPerBlock + 1);
}
