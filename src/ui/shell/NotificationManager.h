#pragma once
// Moved: include "presentation/shell/NotificationManager.h" instead.
#include "presentation/shell/NotificationManager.h"
