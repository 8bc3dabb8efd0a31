#pragma once
// Moved: include "core/assets/BundlesLoadTask.h" instead.
#include "core/assets/BundlesLoadTask.h"
