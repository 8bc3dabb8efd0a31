#pragma once
// Moved: include "data/store/IapId.h" instead.
#include "data/store/IapId.h"
