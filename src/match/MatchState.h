#pragma once
#include "base/Enum.h"

/// The numbers travel in match messages.
enum class MatchState { Lobby = 0, Countdown = 1, Running = 2, Ended = 3 };
ENUM_NAMES(MatchState, Lobby, Countdown, Running, Ended)
