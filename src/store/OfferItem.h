#pragma once
// Moved: include "data/store/OfferItem.h" instead.
#include "data/store/OfferItem.h"
