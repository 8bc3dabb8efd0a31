#pragma once
// Moved: include "data/store/BuyableInfo.h" instead.
#include "data/store/BuyableInfo.h"
