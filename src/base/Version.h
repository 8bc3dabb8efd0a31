#pragma once
#include <string_view>

/// The release number that every program prints for `--version`.
std::string_view ProgramVersion();
