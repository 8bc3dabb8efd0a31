#pragma once
// Moved: include "data/store/Purchasing.h" instead.
#include "data/store/Purchasing.h"
