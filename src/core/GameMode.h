/*
 * Names the match modes and the ranked or casual kinds, with explicit numbers.
 */
#pragma once
#include "base/Enum.h"

enum class GameMode { Domination = 0, TeamDeathMatch = 1, Conquest = 2, CaptureTheFlag = 3 };
ENUM_NAMES(GameMode, Domination, TeamDeathMatch, Conquest, CaptureTheFlag)

enum class GameType { Ranked = 0, Casual = 1 };
ENUM_NAMES(GameType, Ranked, Casual)
