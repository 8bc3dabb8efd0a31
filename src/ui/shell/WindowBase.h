#pragma once
// Moved: include "presentation/shell/WindowBase.h" instead.
#include "presentation/shell/WindowBase.h"
