#pragma once

namespace CLI {
class App;
}

/// Gives a program's `--help` one column of option names and one of descriptions: what an option needs or rules out
/// is said after its description, not beside its name.
void UseReadableHelp(CLI::App& line);
