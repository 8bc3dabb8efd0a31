#pragma once
// Moved: include "presentation/shell/InfoPopupData.h" instead.
#include "presentation/shell/InfoPopupData.h"
