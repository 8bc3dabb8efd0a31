#pragma once
// Moved: include "core/services/BuildInfo.h" instead.
#include "core/services/BuildInfo.h"
