#pragma once
// Moved: include "core/assets/AssetManager.h" instead.
#include "core/assets/AssetManager.h"
