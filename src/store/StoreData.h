#pragma once
// Moved: include "data/store/StoreData.h" instead.
#include "data/store/StoreData.h"
