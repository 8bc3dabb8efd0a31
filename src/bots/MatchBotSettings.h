#pragma once
// Moved: include "match/manager/MatchBotSettings.h" instead.
#include "match/manager/MatchBotSettings.h"
