#pragma once
// Moved: include "data/user/ProfileRecords.h" instead.
#include "data/user/ProfileRecords.h"
