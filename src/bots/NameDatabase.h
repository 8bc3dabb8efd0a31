#pragma once
// Moved: include "data/NameDatabase.h" instead.
#include "data/NameDatabase.h"
