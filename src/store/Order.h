#pragma once
// Moved: include "data/store/Order.h" instead.
#include "data/store/Order.h"
