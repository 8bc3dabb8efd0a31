#pragma once
#include "base/Described.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using Figures = std::vector<std::pair<std::string, double>>;
using Benchmark = Figures (*)(double seconds);

std::map<std::string, Benchmark>& Benchmarks();

/// The value that this share (0 to 1) of the samples does not exceed.
double Percentile(std::vector<double> samples, double share);
/// Runs `work` again and again for `seconds`, with `between` untimed after each run; the median in milliseconds.
double
MedianMilliseconds(double seconds, const std::function<void()>& work, const std::function<void()>& between = [] {});

/// The number that follows the last `key` in the text. Throws `KeyNotFound` when there is none.
double FigureAfter(const std::string& text, std::string_view key);
/// What the process holds in memory now.
double ResidentMegabytes(int process);
/// A loopback address of its own for each of many clients (from 127.1.0.1), so that the back end, which takes a few
/// connections from one address, sees them as players of many machines.
std::string LoopbackSource(int client);

#define BENCHMARK(name, function)                                                                                      \
    static const bool JOIN_TOKENS(benchmark, __COUNTER__) = Benchmarks().emplace(name, function).second
