#pragma once
#include "base/Enum.h"

/// The numbers travel in match messages. Note that a zero-initialised team is A.
enum class Team { A = 0, B = 1, None = 2 };
ENUM_NAMES(Team, A, B, None)
