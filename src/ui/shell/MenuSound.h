#pragma once
// Moved: include "presentation/shell/MenuSound.h" instead.
#include "presentation/shell/MenuSound.h"
