#pragma once
// Moved: include "data/store/OrderCollection.h" instead.
#include "data/store/OrderCollection.h"
