#pragma once
#include <optional>

namespace CLI {
class App;
}

/// What a program returns for an option it does not know or a value it cannot take.
constexpr int BadOptionExitCode = 2;

/// Gives a program's `--help` one column of option names and one of descriptions: what an option needs or rules out
/// is said after its description, not beside its name.
void UseReadableHelp(CLI::App& line);

/// Reads the command line into the options declared on `line`. Returns the exit code when the program ends here:
/// 0 after `--help` or `--version`, `BadOptionExitCode` after explaining a bad option; nothing when it goes on.
std::optional<int> ParseCommandLine(CLI::App& line, int argc, char** argv);
