#pragma once
// Moved: include "data/store/StorePackData.h" instead.
#include "data/store/StorePackData.h"
