#pragma once
// Moved: include "core/assets/AssetBundleState.h" instead.
#include "core/assets/AssetBundleState.h"
