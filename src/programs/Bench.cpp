/*
 * Runs one benchmark, chosen by name from a table, and prints its results as a single line of
 * key=value pairs after it has finished.
 */
#include "base/CommandLine.h"
#include "base/Version.h"

#include <bench/Benchmark.h>

#include <CLI/CLI.hpp>
#include <fmt/core.h>

// NOLINTNEXTLINE(bugprone-exception-escape): what escapes ends the program, with its message
int main(int argc, char** argv) {
    std::string name;
    double seconds = 5;
    CLI::App app("Runs a benchmark and prints key=value pairs as the last line.", "gravik-bench");
    UseReadableHelp(app);
    app.set_version_flag("--version", std::string(ProgramVersion()));
    // The names come from the same table that is searched below, so the lookup there can't miss.
    app.add_option("name", name, "The benchmark")->required()->check(CLI::IsMember(Benchmarks()));
    app.add_option("seconds", seconds, "How long to measure; for servers, how many play")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    if (const auto stop = ParseCommandLine(app, argc, argv)) return *stop;
    try {
        std::string line;
        // Four significant digits: 0.0166667 prints as 0.01667 and 1234567 as 1.235e+06.
        for (const auto& [key, value] : Benchmarks().at(name)(seconds)) line += fmt::format("{}={:.4g} ", key, value);
        // Drops the space after the last pair.
        fmt::print("{}\n", line.substr(0, line.size() - 1));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "gravik-bench: {}\n", error.what());
        return 1;
    }
}
