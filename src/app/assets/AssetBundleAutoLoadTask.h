#pragma once
// Moved: include "core/assets/AssetBundleAutoLoadTask.h" instead.
#include "core/assets/AssetBundleAutoLoadTask.h"
