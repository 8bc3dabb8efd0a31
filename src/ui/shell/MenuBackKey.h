#pragma once
// Moved: include "presentation/shell/MenuBackKey.h" instead.
#include "presentation/shell/MenuBackKey.h"
