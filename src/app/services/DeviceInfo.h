#pragma once
// Moved: include "core/services/DeviceInfo.h" instead.
#include "core/services/DeviceInfo.h"
