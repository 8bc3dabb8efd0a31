#pragma once
// Moved: include "presentation/shell/StateListener.h" instead.
#include "presentation/shell/StateListener.h"
