#pragma once
#include "base/Log.h"

/// Marks the body of an operation whose class is still to be written. Logs once.
#define NOT_BUILT(operation)                                                                                           \
    [[maybe_unused]] static const bool logged = (Log::Warning("Not built: {}", operation), true)
