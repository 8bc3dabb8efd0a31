#pragma once
// Moved: include "match/MatchEvents.h" instead.
#include "match/MatchEvents.h"
