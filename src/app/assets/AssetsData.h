#pragma once
// Moved: include "core/assets/AssetsData.h" instead.
#include "core/assets/AssetsData.h"
