#pragma once
// Moved: include "presentation/shell/MessagePopups.h" instead.
#include "presentation/shell/MessagePopups.h"
