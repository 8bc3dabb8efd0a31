#pragma once
// Moved: include "presentation/shell/PopupWindow.h" instead.
#include "presentation/shell/PopupWindow.h"
