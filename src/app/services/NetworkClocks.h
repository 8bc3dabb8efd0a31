#pragma once
// Moved: include "core/services/NetworkClocks.h" instead.
#include "core/services/NetworkClocks.h"
