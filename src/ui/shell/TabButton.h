#pragma once
// Moved: include "presentation/shell/TabButton.h" instead.
#include "presentation/shell/TabButton.h"
