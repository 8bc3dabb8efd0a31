#pragma once
// Moved: include "presentation/shell/PopupManager.h" instead.
#include "presentation/shell/PopupManager.h"
