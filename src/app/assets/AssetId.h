#pragma once
// Moved: include "core/assets/AssetId.h" instead.
#include "core/assets/AssetId.h"
