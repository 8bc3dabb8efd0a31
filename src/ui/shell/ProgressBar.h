#pragma once
// Moved: include "presentation/shell/ProgressBar.h" instead.
#include "presentation/shell/ProgressBar.h"
