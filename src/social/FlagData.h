#pragma once
// Moved: include "data/FlagData.h" instead.
#include "data/FlagData.h"
