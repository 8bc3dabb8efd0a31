#pragma once
// Moved: include "core/services/AppDateTime.h" instead.
#include "core/services/AppDateTime.h"
